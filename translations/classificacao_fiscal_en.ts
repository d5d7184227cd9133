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
    <message>
        <source>Servidor PostgreSQL em vez do arquivo (&quot;host=... dbname=...&quot;).</source>
        <translation>PostgreSQL server instead of the file (&quot;host=... dbname=...&quot;).</translation>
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
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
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
        <translation>Customers with IPI Suspension</translation>
    </message>
    <message>
        <source>Inclui Clientes com Suspensão IPI</source>
        <translation>Adds a customer with IPI suspension</translation>
    </message>
    <message>
        <source>Exclui Clientes com Suspensão IPI</source>
        <translation>Deletes the customer with IPI suspension</translation>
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
        <translation>Customers</translation>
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
        <translation>Adds a Poverty Combat Fund variation</translation>
    </message>
    <message>
        <source>Altera Variação Fundo de Combate a Pobreza</source>
        <translation>Changes the Poverty Combat Fund variation</translation>
    </message>
    <message>
        <source>Exclui Variação Fundo de Combate a Pobreza</source>
        <translation>Deletes the Poverty Combat Fund variation</translation>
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
        <source>Método que será calculado o ajuste</source>
        <translation>Method by which the adjustment is calculated</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - A</source>
        <translation>Calculation Method for PIS/COFINS Adjustment - A</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - B</source>
        <translation>Calculation Method for PIS/COFINS Adjustment - B</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - C</source>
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
    <name>TF_FiltroGlobal</name>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campos disponíveis</source>
        <translation>Available fields</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Not equal</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Open parenthesis</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Greater</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Close parenthesis</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Less or Equal</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Greater or Equal</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criteria</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Sort by</translation>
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
    <name>classification</name>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; is not a valid whole number</translation>
    </message>
    <message>
        <source>ATENÇÃO: Observação PIS/COFINS inválida!</source>
        <translation>ATTENTION: Invalid PIS/COFINS note!</translation>
    </message>
</context>
<context>
    <name>classification::PisCofinsCfopEditor</name>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal</source>
        <translation>PIS/COFINS Variations by CFOP of the Fiscal Classification</translation>
    </message>
    <message>
        <source>Natureza de Operação não encontrada !</source>
        <translation>Operation nature (CFOP) not found!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>Tax situation not registered!</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada Não Cadastrada!</source>
        <translation>Non-taxed revenue nature not registered!</translation>
    </message>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal - Consumidor Final/Pessoa Física</source>
        <translation>PIS/COFINS Variations by CFOP of the Fiscal Classification - Final Consumer/Natural Person</translation>
    </message>
</context>
<context>
    <name>classification::PisCofinsRegra</name>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>Tax situation not registered!</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada Não Cadastrada!</source>
        <translation>Non-taxed revenue nature not registered!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Observação PIS/COFINS inválida!</source>
        <translation>ATTENTION: Invalid PIS/COFINS note!</translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheCliente</name>
    <message>
        <source>Variações PIS/COFINS por Cliente da Classificação Fiscal </source>
        <translation>PIS/COFINS Variations by Customer of the Fiscal Classification </translation>
    </message>
    <message>
        <source>ATENÇÃO: O cliente informado é inválido!</source>
        <translation>ATTENTION: The customer entered is not valid!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>Tax situation not registered!</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Natureza Receita Não Tributada informada é inválida!</source>
        <translation>ATTENTION: The non-taxed revenue nature entered is not valid!</translation>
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
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>User without permission to insert records.</translation>
    </message>
    <message>
        <source>O valor %1 não cabe no campo %2: o maior valor aceito é %3.</source>
        <translation>The value %1 does not fit the field %2: the largest value accepted is %3.</translation>
    </message>
    <message>
        <source>O campo &quot;%1&quot; deve ser menor que o campo &quot;%2&quot;.</source>
        <translation>The field &quot;%1&quot; must be less than the field &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Confirma a inserção da alíquota de FCP para o Estado de &quot;%1 - %2&quot; para todos os NCMs contidos no intervalo de classificação informado?</source>
        <translation>Add the FCP rate for the state &quot;%1 - %2&quot; to every NCM in the classification range entered?</translation>
    </message>
    <message>
        <source>Registros incluídos com sucesso!</source>
        <translation>Records added successfully!</translation>
    </message>
    <message>
        <source>Banco de dados &quot;%1&quot; não encontrado</source>
        <translation>Database &quot;%1&quot; not found</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal</name>
    <message>
        <source>Classificação Fiscal - Tabela TIPI</source>
        <translation>Fiscal Classification - TIPI Table</translation>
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
        <translation>FCP - Poverty Combat Fund</translation>
    </message>
    <message>
        <source>Insere os registros referentes ao Fundo de Combate a Pobreza por faixa de Código de Classificação</source>
        <translation>Inserts the Poverty Combat Fund records for a range of classification codes</translation>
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
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>User without permission to insert records.</translation>
    </message>
    <message>
        <source>Por favor informe o código NCM da Classificação Fiscal!</source>
        <translation>Please enter the NCM code of the Fiscal Classification!</translation>
    </message>
    <message>
        <source>Código NCM inválido, é necessário informar 8 ou 2 dígitos!</source>
        <translation>Invalid NCM code, 8 or 2 digits are required!</translation>
    </message>
    <message>
        <source>Código CEST inválido, é necessário informar 7 dígitos!</source>
        <translation>Invalid CEST code, 7 digits are required!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Data de vigência inicial maior que a data de vigência final. Por favor Verifique</source>
        <translation>ATTENTION: The validity start date is after the validity end date. Please check</translation>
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
    <message>
        <source>O diálogo de pesquisa não foi criado</source>
        <translation>The lookup dialog was not created</translation>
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
    <message>
        <source>O diálogo de pesquisa não foi criado</source>
        <translation>The lookup dialog was not created</translation>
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
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>User without permission to change records.</translation>
    </message>
    <message>
        <source>Registro alterado ou excluído por outro usuário. Nada foi excluído; o registro foi lido de novo.</source>
        <translation>Record changed or deleted by another user. Nothing was deleted; the record was read again.</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>Tax situation not registered!</translation>
    </message>
    <message>
        <source>ATENÇÃO: CFOP já Cadastrado. Por favor Verifique</source>
        <translation>ATTENTION: CFOP already registered. Please check</translation>
    </message>
    <message>
        <source>Para Situação Tributária de PIS/Cofins de Saída &quot;Tributada com alíquota Zero&quot; ou &quot;Isenta&quot;  é obrigatório informar a Natureza Receita Não Tributada!</source>
        <translation>For an outgoing PIS/Cofins tax situation &quot;Taxed at zero rate&quot; or &quot;Exempt&quot; the non-taxed revenue nature is required!</translation>
    </message>
    <message>
        <source>Problema ao excluir o registro</source>
        <translation>Problem deleting the record</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>ATENÇÃO: A UF informada já foi cadastrada para Classificação Fiscal: (%1) %2.</source>
        <translation>ATTENTION: The state entered is already registered for the Fiscal Classification: (%1) %2.</translation>
    </message>
    <message>
        <source>ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação Tributária informada. Por favor Verifique</source>
        <translation>ATTENTION: The non-taxed revenue nature code does not belong to the tax situation entered. Please check</translation>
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
    <message>
        <source>Natureza de Operação não encontrada !</source>
        <translation>Operation nature (CFOP) not found!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>Tax situation not registered!</translation>
    </message>
</context>
<context>
    <name>data::Field</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
<context>
    <name>dataui::DBDateEdit</name>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
<context>
    <name>dataui::DBNumEdit</name>
    <message>
        <source>O valor %1 não cabe no campo %2: o maior valor aceito é %3.</source>
        <translation>The value %1 does not fit the field %2: the largest value accepted is %3.</translation>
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
    <name>framework::BandedReport</name>
    <message>
        <source>Gerando o relatório...</source>
        <translation>Generating the report...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aguarde</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Salvar em PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>The file %1 could not be written.</translation>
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
    <message>
        <source>O cadastro está em uso por outro usuário. Nada foi gravado; tente novamente em alguns instantes.</source>
        <translation>The register is in use by another user. Nothing was saved; try again in a few moments.</translation>
    </message>
    <message>
        <source>Registro alterado por outro usuário: %1.</source>
        <translation>Record changed by another user: %1.</translation>
    </message>
    <message>
        <source>Nada foi gravado.</source>
        <translation>Nothing was saved.</translation>
    </message>
    <message>
        <source>Registro excluído por outro usuário.</source>
        <translation>Record deleted by another user.</translation>
    </message>
    <message>
        <source>Sim: ler o registro de novo (suas alterações serão perdidas).
Não: continuar editando.</source>
        <translation>Yes: read the record again (your changes will be lost).
No: keep editing.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>User without permission to insert records.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>User without permission to change records.</translation>
    </message>
    <message>
        <source>Registro alterado ou excluído por outro usuário. Nada foi excluído; o registro foi lido de novo.</source>
        <translation>Record changed or deleted by another user. Nothing was deleted; the record was read again.</translation>
    </message>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Nada foi gravado; tente novamente quando o servidor estiver disponível.</source>
        <translation>The connection to the database server was lost. Nothing was saved; try again when the server is available.</translation>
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
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Save the record?</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <comment>IDS_0</comment>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <comment>IDS_1</comment>
        <translation>Data changed. Save the record?</translation>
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
    <message>
        <source>Listagem </source>
        <translation>Listing </translation>
    </message>
</context>
<context>
    <name>framework::TF_FiltroGlobal</name>
    <message>
        <source>Valor igual a</source>
        <translation>Value equal to</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Different from</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Less than</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Greater than</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Less than or equal to</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Greater than or equal to</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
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
        <source>Erro no filtro!
Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.
</source>
        <translation>Error in the filter!
Check that the SELECTION CRITERIA have no errors.
</translation>
    </message>
    <message>
        <source>Data Inválida!
Estilo válido : DD/MM/AAAA</source>
        <translation>Invalid date!
Valid style : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>Select an available field!</translation>
    </message>
    <message>
        <source>Nenhum campo foi selecionado !</source>
        <translation>No field was selected!</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Final Value</translation>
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
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ending with</translation>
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
    <name>framework::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Braxo - Sistemas Corporativos - RB</source>
        <translation>Braxo - Sistemas Corporativos - RB</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source> a </source>
        <translation> to </translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Total:,0</source>
        <translation>Total:,0</translation>
    </message>
</context>
<context>
    <name>framework::TF_Relatorio_Default</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>BRAXO - Sistemas Corporativos</source>
        <translation>BRAXO - Sistemas Corporativos</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>framework::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source> BRAXO - Sistemas Corporativos</source>
        <translation> BRAXO - Sistemas Corporativos</translation>
    </message>
</context>
<context>
    <name>module</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from the local computer&apos;s.</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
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
