<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>CestCorrectionWriter</name>
    <message>
        <source>A classificação fiscal %1 foi excluída por outro usuário; o CEST dela não foi corrigido.</source>
        <translation>Fiscal classification %1 was deleted by another user; its CEST was not corrected.</translation>
    </message>
    <message>
        <source>O CEST da classificação fiscal %1 foi alterado por outro usuário para &quot;%2&quot;; a correção dela não foi aplicada.</source>
        <translation>The CEST of fiscal classification %1 was changed by another user to &quot;%2&quot;; its correction was not applied.</translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Erro desconhecido</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>FiscalNcm</name>
    <message>
        <source>Não foi possível ler o arquivo %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
    <message>
        <source>Atualiza a cópia da tabela NCM (BRAXO_FIS.NCM_WS) do banco de dados indicado, com a mesma importação da tela de atualização da tabela NCM. Informe uma origem: --service, --file ou --official. Ao final mostra o resumo (lidos, novos, alterados, inalterados, ignorados); em caso de falha mostra a mensagem e termina com código 1.</source>
        <translation>Refreshes the copy of the NCM table (BRAXO_FIS.NCM_WS) in the given database, with the same import as the NCM table update window. Give one source: --service, --file or --official. At the end it prints the summary (read, new, changed, unchanged, skipped); on a failure it prints the message and ends with status 1.</translation>
    </message>
    <message>
        <source>Consulta o serviço fiscal configurado (endereço em BRAXO.CONFIG_BRAXO; usuário, senha e tempo limite nas configurações do módulo).</source>
        <translation>Asks the configured fiscal service (address in BRAXO.CONFIG_BRAXO; user, password and time limit in the module&apos;s settings).</translation>
    </message>
    <message>
        <source>Importa uma resposta do serviço gravada em arquivo.</source>
        <translation>Imports an answer of the service saved in a file.</translation>
    </message>
    <message>
        <source>Importa a tabela NCM no formato publicado pela Receita Federal (Nomenclaturas, Data_Ultima_Atualizacao_NCM).</source>
        <translation>Imports the NCM table in the format published by the Federal Revenue (Nomenclaturas, Data_Ultima_Atualizacao_NCM).</translation>
    </message>
    <message>
        <source>Não mostra o progresso.</source>
        <translation>Does not show the progress.</translation>
    </message>
    <message>
        <source>Banco de dados.</source>
        <translation>Database.</translation>
    </message>
    <message>
        <source>Uso: fiscal-ncm DBFILE (--service | --file RESPOSTA.json | --official ARQUIVO.json). Veja --help.</source>
        <translation>Usage: fiscal-ncm DBFILE (--service | --file ANSWER.json | --official FILE.json). See --help.</translation>
    </message>
    <message>
        <source>O banco de dados %1 não existe.</source>
        <translation>The database %1 does not exist.</translation>
    </message>
    <message>
        <source>Lidos: %1, novos: %2, alterados: %3, inalterados: %4, ignorados: %5</source>
        <translation>Read: %1, new: %2, changed: %3, unchanged: %4, skipped: %5</translation>
    </message>
</context>
<context>
    <name>ImportacaoNCM</name>
    <message>
        <source>O membro &quot;%1&quot; deveria ser um número ou um texto.</source>
        <translation>The member &quot;%1&quot; should be a number or a text.</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; não é um número válido: &quot;%2&quot;.</source>
        <translation>The member &quot;%1&quot; is not a valid number: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; deveria ser um texto.</source>
        <translation>The member &quot;%1&quot; should be a text.</translation>
    </message>
    <message>
        <source>Data inválida do serviço: &quot;%1&quot;.</source>
        <translation>Invalid date from the service: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Erro ao ler o arquivo json.</source>
        <translation>Error reading the json file.</translation>
    </message>
    <message>
        <source>A resposta do serviço não é um JSON válido: %1 (posição %2).</source>
        <translation>The service&apos;s answer is not valid JSON: %1 (position %2).</translation>
    </message>
    <message>
        <source>A resposta do serviço não tem a lista &quot;result&quot;.</source>
        <translation>The service&apos;s answer has no &quot;result&quot; list.</translation>
    </message>
    <message>
        <source>O lote %1 da resposta não é uma lista.</source>
        <translation>Batch %1 of the answer is not a list.</translation>
    </message>
    <message>
        <source>não é um objeto.</source>
        <translation>is not an object.</translation>
    </message>
    <message>
        <source>falta o membro &quot;%1&quot;.</source>
        <translation>the member &quot;%1&quot; is missing.</translation>
    </message>
    <message>
        <source>o NCM está vazio.</source>
        <translation>the NCM is empty.</translation>
    </message>
    <message>
        <source>Objeto %1 do lote %2</source>
        <translation>Object %1 of batch %2</translation>
    </message>
    <message>
        <source>NCM %1 (objeto %2 do lote %3)</source>
        <translation>NCM %1 (object %2 of batch %3)</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; não é uma data dd/mm/aaaa: &quot;%2&quot;.</source>
        <translation>The member &quot;%1&quot; is not a dd/mm/yyyy date: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>O arquivo não é um JSON válido: %1 (posição %2).</source>
        <translation>The file is not valid JSON: %1 (position %2).</translation>
    </message>
    <message>
        <source>O arquivo não tem a lista &quot;Nomenclaturas&quot;.</source>
        <translation>The file has no &quot;Nomenclaturas&quot; list.</translation>
    </message>
    <message>
        <source>O arquivo não informa a data da sua última atualização em &quot;Data_Ultima_Atualizacao_NCM&quot;; nada foi importado.</source>
        <translation>The file does not give the date of its last update in &quot;Data_Ultima_Atualizacao_NCM&quot;; nothing was imported.</translation>
    </message>
    <message>
        <source>O item %1 de &quot;Nomenclaturas&quot; não é um objeto.</source>
        <translation>Item %1 of &quot;Nomenclaturas&quot; is not an object.</translation>
    </message>
    <message>
        <source>NCM %1: %2</source>
        <translation>NCM %1: %2</translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>ServicoNCM</name>
    <message>
        <source>É necessário parametrizar a URL Base no Config.</source>
        <translation>The base URL must be set in the Config.</translation>
    </message>
    <message>
        <source>O endereço do serviço fiscal no Config não é válido: %1</source>
        <translation>The fiscal service&apos;s address in the Config is not valid: %1</translation>
    </message>
    <message>
        <source>O endereço do serviço fiscal deve usar HTTPS (ou ser um endereço desta máquina): %1</source>
        <translation>The fiscal service&apos;s address must use HTTPS (or be an address of this machine): %1</translation>
    </message>
    <message>
        <source>É necessário configurar o usuário e a senha do serviço fiscal nas configurações do módulo.</source>
        <translation>The fiscal service&apos;s user and password must be set in the module&apos;s settings.</translation>
    </message>
    <message>
        <source>O serviço fiscal não respondeu em %1 segundos. Nada foi importado.</source>
        <translation>The fiscal service did not answer within %1 seconds. Nothing was imported.</translation>
    </message>
    <message>
        <source>O serviço fiscal redirecionou a consulta para um endereço sem HTTPS: %1</source>
        <translation>The fiscal service redirected the request to an address without HTTPS: %1</translation>
    </message>
    <message>
        <source>403 : Permissão negada</source>
        <translation>403 : Permission denied</translation>
    </message>
    <message>
        <source>O serviço fiscal recusou a consulta (HTTP %1).</source>
        <translation>The fiscal service refused the request (HTTP %1).</translation>
    </message>
    <message>
        <source>Não foi possível consultar o serviço fiscal: %1</source>
        <translation>Could not reach the fiscal service: %1</translation>
    </message>
    <message>
        <source>Falha na consulta ao serviço fiscal.</source>
        <translation>The request to the fiscal service failed.</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheCliente</name>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Tax Situation</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>PIS Rate</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>COFINS Rate</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Non-taxed Revenue Nature</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>PIS/COFINS Note</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheFCP</name>
    <message>
        <source>UF</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Alíquota FCP</source>
        <translation>FCP Rate</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual</source>
        <translation>Only if ICMS Rate equals</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheGeracaoFCP</name>
    <message>
        <source>Código Classificação Inicial</source>
        <translation>Initial Classification Code</translation>
    </message>
    <message>
        <source>Código Classificação Final</source>
        <translation>Final Classification Code</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Alíquota FCP</source>
        <translation>FCP Rate</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual</source>
        <translation>Only if ICMS Rate equals</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalhePISCOFINSCFOP</name>
    <message>
        <source>CFOP</source>
        <translation>CFOP</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Tax Situation</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>PIS Rate</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>COFINS Rate</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Non-taxed Revenue Nature</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>PIS/COFINS Note</translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_Atualiza_NCM</name>
    <message>
        <source>Códigos NCM Divergentes</source>
        <translation>Divergent NCM Codes</translation>
    </message>
    <message>
        <source>Materiais e Produtos com a vigência do NCM expirada</source>
        <translation>Materials and Products whose NCM validity has expired</translation>
    </message>
    <message>
        <source>Marcar todas</source>
        <translation>Mark all</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Unmark all</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Aguarde!! </source>
        <translation>Please wait!! </translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_CEST</name>
    <message>
        <source>Marcar todas</source>
        <translation>Mark all</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Unmark all</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Aguarde!! </source>
        <translation>Please wait!! </translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_Detalhe</name>
    <message>
        <source>Detalhes Classificação Fiscal - Tabela TIPI</source>
        <translation>Fiscal Classification Details - TIPI Table</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Código NCM</source>
        <translation>NCM Code</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>CEST Code</translation>
    </message>
    <message>
        <source>Código Especificador da Substituição Tributária</source>
        <translation>Tax Substitution Specifier Code</translation>
    </message>
    <message>
        <source>Unidade Trib(Exterior)</source>
        <translation>Taxable Unit (Export)</translation>
    </message>
    <message>
        <source>Início Vigência</source>
        <translation>Valid From</translation>
    </message>
    <message>
        <source>Fim Vigência</source>
        <translation>Valid Until</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Tax Situation</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Taxation Type</translation>
    </message>
    <message>
        <source>Alíquota</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Variações IPI por CFOP</source>
        <translation>IPI Variations by CFOP</translation>
    </message>
    <message>
        <source>Inclui</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Inclui Variação IPI por CFOP</source>
        <translation>Adds an IPI variation by CFOP</translation>
    </message>
    <message>
        <source>Altera</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Altera Variação IPI por CFOP</source>
        <translation>Changes the IPI variation by CFOP</translation>
    </message>
    <message>
        <source>Exclui</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Exclui Variação IPI por CFOP</source>
        <translation>Deletes the IPI variation by CFOP</translation>
    </message>
    <message>
        <source>Clientes com Suspensão IPI</source>
        <translation>Clients with IPI Suspension</translation>
    </message>
    <message>
        <source>Inclui Clientes com Suspensão IPI</source>
        <translation>Adds a client with IPI suspension</translation>
    </message>
    <message>
        <source>Exclui Clientes com Suspensão IPI</source>
        <translation>Deletes the client with IPI suspension</translation>
    </message>
    <message>
        <source>PIS/COFINS </source>
        <translation>PIS/COFINS </translation>
    </message>
    <message>
        <source>Pessoa Jurídica</source>
        <translation>Legal Person</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Non-taxed Revenue Nature</translation>
    </message>
    <message>
        <source>Consumidor Final/Pessoa Física</source>
        <translation>Final Consumer/Natural Person</translation>
    </message>
    <message>
        <source>Clientes</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Apuração Pis/Cofins</source>
        <translation>Pis/Cofins Settlement</translation>
    </message>
    <message>
        <source>FCP - Fundo Combate Pobreza</source>
        <translation>FCP - Poverty Combat Fund</translation>
    </message>
    <message>
        <source>IBGE</source>
        <translation>IBGE</translation>
    </message>
    <message>
        <source>Código IBGE</source>
        <translation>IBGE Code</translation>
    </message>
    <message>
        <source>Descrição IBGE</source>
        <translation>IBGE Description</translation>
    </message>
    <message>
        <source>Unidade Medida IBGE</source>
        <translation>IBGE Unit of Measure</translation>
    </message>
    <message>
        <source>DIFAL</source>
        <translation>DIFAL</translation>
    </message>
    <message>
        <source>Possui exceção para a regra de Cálculo do DIFAL</source>
        <translation>Has an exception to the DIFAL calculation rule</translation>
    </message>
    <message>
        <source>Forma Cálculo Difal</source>
        <translation>DIFAL Calculation Form</translation>
    </message>
    <message>
        <source>* Marcar esse campo quando o NCM possuir exceção para regra de cálculo geral do DIFAL que fica no Cadastro de Fornecedor.</source>
        <translation>* Tick this field when the NCM has an exception to the general DIFAL calculation rule kept in the Supplier Register.</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>PIS Rate</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>COFINS Rate</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>PIS/COFINS Note</translation>
    </message>
    <message>
        <source>Inclui Variação Fundo de Combate a Pobreza</source>
        <translation>Add poverty-fund variation</translation>
    </message>
    <message>
        <source>Altera Variação Fundo de Combate a Pobreza</source>
        <translation>Change poverty-fund variation</translation>
    </message>
    <message>
        <source>Exclui Variação Fundo de Combate a Pobreza</source>
        <translation>Delete poverty-fund variation</translation>
    </message>
    <message>
        <source>Variação PIS/COFINS por CFOP</source>
        <translation>PIS/COFINS Variation by CFOP</translation>
    </message>
    <message>
        <source>Inclui Variação PIS/Cofins por CFOP</source>
        <translation>Adds a PIS/Cofins variation by CFOP</translation>
    </message>
    <message>
        <source>Altera Variação PIS/Cofins por CFOP</source>
        <translation>Changes the PIS/Cofins variation by CFOP</translation>
    </message>
    <message>
        <source>Exclui Variação PIS/Cofins por CFOP</source>
        <translation>Deletes the PIS/Cofins variation by CFOP</translation>
    </message>
    <message>
        <source>Variação PIS/COFINS por Cliente</source>
        <translation>PIS/COFINS Variation by Customer</translation>
    </message>
    <message>
        <source>Inclui Variação PIS/Cofins por Cliente</source>
        <translation>Adds a PIS/Cofins variation by customer</translation>
    </message>
    <message>
        <source>Altera Variação PIS/Cofins por Cliente</source>
        <translation>Changes the PIS/Cofins variation by customer</translation>
    </message>
    <message>
        <source>Exclui Variação PIS/Cofins por Cliente</source>
        <translation>Deletes the PIS/Cofins variation by customer</translation>
    </message>
    <message>
        <source>Método de Calculo para Ajuste de PIS/COFINS - A</source>
        <translation>Calculation Method for PIS/COFINS Adjustment - A</translation>
    </message>
    <message>
        <source>Método que será calculado o ajuste</source>
        <translation>Method by which the adjustment is calculated</translation>
    </message>
    <message>
        <source>Método de Calculo para Ajuste de PIS/COFINS - B</source>
        <translation>Calculation Method for PIS/COFINS Adjustment - B</translation>
    </message>
    <message>
        <source>Método de Calculo para Ajuste de PIS/COFINS - C</source>
        <translation>Calculation Method for PIS/COFINS Adjustment - C</translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_Detalhe_IPI_CFOP</name>
    <message>
        <source>CFOP</source>
        <translation>CFOP</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Tax Situation</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Taxation Type</translation>
    </message>
    <message>
        <source>Alíquota</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>TFilter5</name>
    <message>
        <source>Filter5</source>
        <translation>Filter5</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>classification::PisCofinsCfopEditor</name>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal</source>
        <translation>PIS/COFINS Variations by CFOP of the Fiscal Classification</translation>
    </message>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal - Consumidor Final/Pessoa Fisica</source>
        <translation>PIS/COFINS Variations by CFOP of the Fiscal Classification - Final Consumer/Natural Person</translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheCliente</name>
    <message>
        <source>Variações PIS/COFINS por Cliente da Classificação Fiscal </source>
        <translation>PIS/COFINS Variations by Customer of the Fiscal Classification </translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheFCP</name>
    <message>
        <source>Variações Fundo Combate Pobreza da Classificação Fiscal </source>
        <translation>Poverty Combat Fund Variations of the Fiscal Classification </translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheGeracaoFCP</name>
    <message>
        <source>Variações Fundo Combate Pobreza da Classificação Fiscal </source>
        <translation>Poverty Combat Fund Variations of the Fiscal Classification </translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal</name>
    <message>
        <source>Classificação Fiscal - Tabela TIPI</source>
        <translation>Tax Classification - TIPI Table</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>CEST Code</translation>
    </message>
    <message>
        <source>FCP - Fundo Combate Pobreza</source>
        <translation>FCP - Poverty Fund</translation>
    </message>
    <message>
        <source>Insere os registros referentes ao Fundo de Combate a Pobreza por faixa de Código de Classificação</source>
        <translation>Inserts the Poverty Fund records for a range of classification codes</translation>
    </message>
    <message>
        <source>CEST</source>
        <translation>CEST</translation>
    </message>
    <message>
        <source>Corrigir Códigos CEST Divergentes</source>
        <translation>Fix divergent CEST codes</translation>
    </message>
    <message>
        <source>Atualizar tabela de NCM</source>
        <translation>Update the NCM table</translation>
    </message>
    <message>
        <source>NCM expirado em %1</source>
        <translation>NCM expired on %1</translation>
    </message>
    <message>
        <source>NCM não consta da tabela oficial</source>
        <translation>NCM not in the official table</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Atualiza_NCM</name>
    <message>
        <source>Códigos NCM Divergentes</source>
        <translation>Divergent NCM Codes</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Aplicar Correção</source>
        <translation>&amp;Apply Correction</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Ínicio</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source> Aplicar </source>
        <translation> Apply </translation>
    </message>
    <message>
        <source>Vigência</source>
        <translation>Validity</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Data Fim Vigência</source>
        <translation>Validity End Date</translation>
    </message>
    <message>
        <source>Classificação Fiscal</source>
        <translation>Fiscal Classification</translation>
    </message>
    <message>
        <source>Material/ Produto ou Serviço</source>
        <translation>Material/ Product or Service</translation>
    </message>
    <message>
        <source>NCM Atual</source>
        <translation>Current NCM</translation>
    </message>
    <message>
        <source>NCM Surgerido</source>
        <translation>Suggested NCM</translation>
    </message>
    <message>
        <source>Nenhum Registro Selecionado para fazer a Correção!</source>
        <translation>No Record Selected for the Correction!</translation>
    </message>
    <message>
        <source>Deseja aplicar a correção do NCM no Cadastro de Classificação Fiscal para todos os Códigos selecionados?</source>
        <translation>Apply the NCM correction to the Fiscal Classification register for every selected Code?</translation>
    </message>
    <message>
        <source>Deseja aplicar a correção do NCM dos Materiais, Serviços e Produtos selecionados?</source>
        <translation>Apply the NCM correction to the selected Materials, Services and Products?</translation>
    </message>
    <message>
        <source>Processo de atualização concluído com sucesso!</source>
        <translation>Update process completed successfully!</translation>
    </message>
    <message>
        <source>Erro ao efetuar correções! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>Error making the corrections! Wait a few Minutes for the Data to be Updated</translation>
    </message>
    <message>
        <source>Não é possível gravar porque a Classificação Fiscal escolhida possui  NCM com vigência expirada! Por favor, efetue a correção para prosseguir.</source>
        <translation>Cannot save because the chosen Fiscal Classification has an NCM whose validity has expired! Please correct it to go on.</translation>
    </message>
    <message>
        <source>Ainda existem registros pra serem corrigidos! Deseja sair mesmo assim?</source>
        <translation>There are still records to be corrected! Leave anyway?</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_CEST</name>
    <message>
        <source>Código CEST Divergente</source>
        <translation>Divergent CEST Code</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Aplicar Correção</source>
        <translation>&amp;Apply Correction</translation>
    </message>
    <message>
        <source>Substituir CEST incorreto pelo CEST Sugerido</source>
        <translation>Replace the incorrect CEST with the suggested CEST</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>CEST Code</translation>
    </message>
    <message>
        <source>CEST Sugerido</source>
        <translation>Suggested CEST</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Não encontrado NCM com CEST divergente!</source>
        <translation>No NCM with a divergent CEST was found!</translation>
    </message>
    <message>
        <source>Deseja Aplicar as Correções dos registros?</source>
        <translation>Do you want to apply the corrections to the records?</translation>
    </message>
    <message>
        <source>Processo Concluido! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>Process completed! Wait a few minutes for the data to be updated</translation>
    </message>
    <message>
        <source>Erro ao efetuaar correções! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>Error while applying corrections! Wait a few minutes for the data to be updated</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Detalhe</name>
    <message>
        <source>Detalhes Classificação Fiscal - Tabela TIPI</source>
        <translation>Fiscal Classification Details - TIPI Table</translation>
    </message>
    <message>
        <source>Tributado</source>
        <translation>Taxed</translation>
    </message>
    <message>
        <source>Isento</source>
        <translation>Exempt</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Base Única (Por Fora)</source>
        <translation>Single Base (Outside)</translation>
    </message>
    <message>
        <source>Base Dupla (Por Dentro)</source>
        <translation>Double Base (Inside)</translation>
    </message>
    <message>
        <source>CFOP</source>
        <translation>CFOP</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Tax Situation</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Taxation Type</translation>
    </message>
    <message>
        <source>% Alíquota</source>
        <translation>% Rate</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual (%)</source>
        <translation>Only if ICMS rate equals (%)</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>PIS Rate</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>COFINS Rate</translation>
    </message>
    <message>
        <source>Natureza Receita  Não Tributada</source>
        <translation>Non-taxed Revenue Nature</translation>
    </message>
    <message>
        <source>Código Cliente</source>
        <translation>Customer Code</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Non-taxed Revenue Nature</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Detalhe_IPI_CFOP</name>
    <message>
        <source>Variações IPI por CFOP da Classificação Fiscal - Tabela TIPI</source>
        <translation>IPI Variations by CFOP of the Fiscal Classification - TIPI Table</translation>
    </message>
    <message>
        <source>Tributado</source>
        <translation>Taxed</translation>
    </message>
    <message>
        <source>Isento</source>
        <translation>Exempt</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>framework</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>framework::DetailForm</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid2</name>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Saves and inserts a new record</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <comment>IDS_0</comment>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <comment>IDS_1</comment>
        <translation>Do you save record?</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>framework::TF_EntryGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Edits the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints a checking report</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Closes the screen</translation>
    </message>
    <message>
        <source>Permissões</source>
        <translation>Permissions</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole contents of the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal2</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lowe&amp;r case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>module</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from the local computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>module::TDataModule_Library</name>
    <message>
        <source>A senha do papel BRAXO_USER não está configurada corretamente.</source>
        <translation>The password of the BRAXO_USER role is not configured correctly.</translation>
    </message>
</context>
</TS>
