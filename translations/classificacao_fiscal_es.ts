<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>CestCorrectionWriter</name>
    <message>
        <source>A classificação fiscal %1 foi excluída por outro usuário; o CEST dela não foi corrigido.</source>
        <translation>La clasificación fiscal %1 fue eliminada por otro usuario; su CEST no fue corregido.</translation>
    </message>
    <message>
        <source>O CEST da classificação fiscal %1 foi alterado por outro usuário para &quot;%2&quot;; a correção dela não foi aplicada.</source>
        <translation>El CEST de la clasificación fiscal %1 fue modificado por otro usuario a &quot;%2&quot;; su corrección no fue aplicada.</translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Erro desconhecido</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>FiscalNcm</name>
    <message>
        <source>Não foi possível ler o arquivo %1: %2</source>
        <translation>No fue posible leer el archivo %1: %2</translation>
    </message>
    <message>
        <source>Atualiza a cópia da tabela NCM (BRAXO_FIS.NCM_WS) do banco de dados indicado, com a mesma importação da tela de atualização da tabela NCM. Informe uma origem: --service, --file ou --official. Ao final mostra o resumo (lidos, novos, alterados, inalterados, ignorados); em caso de falha mostra a mensagem e termina com código 1.</source>
        <translation>Actualiza la copia de la tabla NCM (BRAXO_FIS.NCM_WS) de la base de datos indicada, con la misma importación de la pantalla de actualización de la tabla NCM. Indique un origen: --service, --file o --official. Al final muestra el resumen (leídos, nuevos, modificados, sin cambios, omitidos); en caso de fallo muestra el mensaje y termina con código 1.</translation>
    </message>
    <message>
        <source>Consulta o serviço fiscal configurado (endereço em BRAXO.CONFIG_BRAXO; usuário, senha e tempo limite nas configurações do módulo).</source>
        <translation>Consulta el servicio fiscal configurado (dirección en BRAXO.CONFIG_BRAXO; usuario, contraseña y tiempo límite en la configuración del módulo).</translation>
    </message>
    <message>
        <source>Importa uma resposta do serviço gravada em arquivo.</source>
        <translation>Importa una respuesta del servicio guardada en un archivo.</translation>
    </message>
    <message>
        <source>Importa a tabela NCM no formato publicado pela Receita Federal (Nomenclaturas, Data_Ultima_Atualizacao_NCM).</source>
        <translation>Importa la tabla NCM en el formato publicado por la Receita Federal (Nomenclaturas, Data_Ultima_Atualizacao_NCM).</translation>
    </message>
    <message>
        <source>Não mostra o progresso.</source>
        <translation>No muestra el progreso.</translation>
    </message>
    <message>
        <source>Banco de dados.</source>
        <translation>Base de datos.</translation>
    </message>
    <message>
        <source>Uso: fiscal-ncm DBFILE (--service | --file RESPOSTA.json | --official ARQUIVO.json). Veja --help.</source>
        <translation>Uso: fiscal-ncm DBFILE (--service | --file RESPUESTA.json | --official ARCHIVO.json). Vea --help.</translation>
    </message>
    <message>
        <source>O banco de dados %1 não existe.</source>
        <translation>La base de datos %1 no existe.</translation>
    </message>
    <message>
        <source>Lidos: %1, novos: %2, alterados: %3, inalterados: %4, ignorados: %5</source>
        <translation>Leídos: %1, nuevos: %2, modificados: %3, sin cambios: %4, omitidos: %5</translation>
    </message>
    <message>
        <source>Servidor PostgreSQL em vez do arquivo (&quot;host=... dbname=...&quot;).</source>
        <translation>Servidor PostgreSQL en lugar del archivo (&quot;host=... dbname=...&quot;).</translation>
    </message>
</context>
<context>
    <name>ImportacaoNCM</name>
    <message>
        <source>O membro &quot;%1&quot; deveria ser um número ou um texto.</source>
        <translation>El miembro &quot;%1&quot; debería ser un número o un texto.</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; não é um número válido: &quot;%2&quot;.</source>
        <translation>El miembro &quot;%1&quot; no es un número válido: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; deveria ser um texto.</source>
        <translation>El miembro &quot;%1&quot; debería ser un texto.</translation>
    </message>
    <message>
        <source>Data inválida do serviço: &quot;%1&quot;.</source>
        <translation>Fecha inválida del servicio: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Erro ao ler o arquivo json.</source>
        <translation>Error al leer el archivo json.</translation>
    </message>
    <message>
        <source>A resposta do serviço não é um JSON válido: %1 (posição %2).</source>
        <translation>La respuesta del servicio no es un JSON válido: %1 (posición %2).</translation>
    </message>
    <message>
        <source>A resposta do serviço não tem a lista &quot;result&quot;.</source>
        <translation>La respuesta del servicio no tiene la lista &quot;result&quot;.</translation>
    </message>
    <message>
        <source>O lote %1 da resposta não é uma lista.</source>
        <translation>El lote %1 de la respuesta no es una lista.</translation>
    </message>
    <message>
        <source>não é um objeto.</source>
        <translation>no es un objeto.</translation>
    </message>
    <message>
        <source>falta o membro &quot;%1&quot;.</source>
        <translation>falta el miembro &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>o NCM está vazio.</source>
        <translation>el NCM está vacío.</translation>
    </message>
    <message>
        <source>Objeto %1 do lote %2</source>
        <translation>Objeto %1 del lote %2</translation>
    </message>
    <message>
        <source>NCM %1 (objeto %2 do lote %3)</source>
        <translation>NCM %1 (objeto %2 del lote %3)</translation>
    </message>
    <message>
        <source>O membro &quot;%1&quot; não é uma data dd/mm/aaaa: &quot;%2&quot;.</source>
        <translation>El miembro &quot;%1&quot; no es una fecha dd/mm/aaaa: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>O arquivo não é um JSON válido: %1 (posição %2).</source>
        <translation>El archivo no es un JSON válido: %1 (posición %2).</translation>
    </message>
    <message>
        <source>O arquivo não tem a lista &quot;Nomenclaturas&quot;.</source>
        <translation>El archivo no tiene la lista &quot;Nomenclaturas&quot;.</translation>
    </message>
    <message>
        <source>O arquivo não informa a data da sua última atualização em &quot;Data_Ultima_Atualizacao_NCM&quot;; nada foi importado.</source>
        <translation>El archivo no informa la fecha de su última actualización en &quot;Data_Ultima_Atualizacao_NCM&quot;; no se importó nada.</translation>
    </message>
    <message>
        <source>O item %1 de &quot;Nomenclaturas&quot; não é um objeto.</source>
        <translation>El ítem %1 de &quot;Nomenclaturas&quot; no es un objeto.</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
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
        <translation>Es necesario configurar la URL base en el Config.</translation>
    </message>
    <message>
        <source>O endereço do serviço fiscal no Config não é válido: %1</source>
        <translation>La dirección del servicio fiscal en el Config no es válida: %1</translation>
    </message>
    <message>
        <source>O endereço do serviço fiscal deve usar HTTPS (ou ser um endereço desta máquina): %1</source>
        <translation>La dirección del servicio fiscal debe usar HTTPS (o ser una dirección de esta máquina): %1</translation>
    </message>
    <message>
        <source>É necessário configurar o usuário e a senha do serviço fiscal nas configurações do módulo.</source>
        <translation>Es necesario configurar el usuario y la contraseña del servicio fiscal en la configuración del módulo.</translation>
    </message>
    <message>
        <source>O serviço fiscal não respondeu em %1 segundos. Nada foi importado.</source>
        <translation>El servicio fiscal no respondió en %1 segundos. No se importó nada.</translation>
    </message>
    <message>
        <source>O serviço fiscal redirecionou a consulta para um endereço sem HTTPS: %1</source>
        <translation>El servicio fiscal redirigió la consulta a una dirección sin HTTPS: %1</translation>
    </message>
    <message>
        <source>403 : Permissão negada</source>
        <translation>403 : Permiso denegado</translation>
    </message>
    <message>
        <source>O serviço fiscal recusou a consulta (HTTP %1).</source>
        <translation>El servicio fiscal rechazó la consulta (HTTP %1).</translation>
    </message>
    <message>
        <source>Não foi possível consultar o serviço fiscal: %1</source>
        <translation>No fue posible consultar el servicio fiscal: %1</translation>
    </message>
    <message>
        <source>Falha na consulta ao serviço fiscal.</source>
        <translation>Falló la consulta al servicio fiscal.</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheCliente</name>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Situación Tributaria</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>Alícuota PIS</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>Alícuota COFINS</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Naturaleza Ingreso No Tributado</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>Observación PIS/COFINS</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheFCP</name>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Alíquota FCP</source>
        <translation>Alícuota FCP</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual</source>
        <translation>Solamente si Alícuota ICMS igual</translation>
    </message>
</context>
<context>
    <name>TF_ClassificacaoFiscalDetalheGeracaoFCP</name>
    <message>
        <source>Código Classificação Inicial</source>
        <translation>Código Clasificación Inicial</translation>
    </message>
    <message>
        <source>Código Classificação Final</source>
        <translation>Código Clasificación Final</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Alíquota FCP</source>
        <translation>Alícuota FCP</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual</source>
        <translation>Solamente si Alícuota ICMS igual</translation>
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
        <translation>Situación Tributaria</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>Alícuota PIS</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>Alícuota COFINS</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Naturaleza Ingreso No Tributado</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>Observación PIS/COFINS</translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_Atualiza_NCM</name>
    <message>
        <source>Códigos NCM Divergentes</source>
        <translation>Códigos NCM Divergentes</translation>
    </message>
    <message>
        <source>Materiais e Produtos com a vigência do NCM expirada</source>
        <translation>Materiales y Productos con la vigencia del NCM vencida</translation>
    </message>
    <message>
        <source>Marcar todas</source>
        <translation>Marcar todas</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Desmarcar todas</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Aguarde!! </source>
        <translation>¡¡Espere!! </translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_CEST</name>
    <message>
        <source>Marcar todas</source>
        <translation>Marcar todas</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Desmarcar todas</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Aguarde!! </source>
        <translation>¡¡Espere!! </translation>
    </message>
</context>
<context>
    <name>TF_Classificacao_Fiscal_Detalhe</name>
    <message>
        <source>Detalhes Classificação Fiscal - Tabela TIPI</source>
        <translation>Detalles Clasificación Fiscal - Tabla TIPI</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Código NCM</source>
        <translation>Código NCM</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>Código CEST</translation>
    </message>
    <message>
        <source>Código Especificador da Substituição Tributária</source>
        <translation>Código Especificador de la Sustitución Tributaria</translation>
    </message>
    <message>
        <source>Unidade Trib(Exterior)</source>
        <translation>Unidad Trib(Exterior)</translation>
    </message>
    <message>
        <source>Início Vigência</source>
        <translation>Inicio Vigencia</translation>
    </message>
    <message>
        <source>Fim Vigência</source>
        <translation>Fin Vigencia</translation>
    </message>
    <message>
        <source>IPI</source>
        <translation>IPI</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Situación Tributaria</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Tipo Tributación</translation>
    </message>
    <message>
        <source>Alíquota</source>
        <translation>Alícuota</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Variações IPI por CFOP</source>
        <translation>Variaciones IPI por CFOP</translation>
    </message>
    <message>
        <source>Inclui</source>
        <translation>Incluye</translation>
    </message>
    <message>
        <source>Inclui Variação IPI por CFOP</source>
        <translation>Incluye Variación IPI por CFOP</translation>
    </message>
    <message>
        <source>Altera</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Altera Variação IPI por CFOP</source>
        <translation>Modifica Variación IPI por CFOP</translation>
    </message>
    <message>
        <source>Exclui</source>
        <translation>Borra</translation>
    </message>
    <message>
        <source>Exclui Variação IPI por CFOP</source>
        <translation>Borra Variación IPI por CFOP</translation>
    </message>
    <message>
        <source>Clientes com Suspensão IPI</source>
        <translation>Clientes con Suspensión IPI</translation>
    </message>
    <message>
        <source>Inclui Clientes com Suspensão IPI</source>
        <translation>Incluye Clientes con Suspensión IPI</translation>
    </message>
    <message>
        <source>Exclui Clientes com Suspensão IPI</source>
        <translation>Borra Clientes con Suspensión IPI</translation>
    </message>
    <message>
        <source>PIS/COFINS </source>
        <translation>PIS/COFINS </translation>
    </message>
    <message>
        <source>Pessoa Jurídica</source>
        <translation>Persona Jurídica</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Naturaleza Ingreso No Tributado</translation>
    </message>
    <message>
        <source>Consumidor Final/Pessoa Física</source>
        <translation>Consumidor Final/Persona Física</translation>
    </message>
    <message>
        <source>Clientes</source>
        <translation>Clientes</translation>
    </message>
    <message>
        <source>Apuração Pis/Cofins</source>
        <translation>Liquidación Pis/Cofins</translation>
    </message>
    <message>
        <source>FCP - Fundo Combate Pobreza</source>
        <translation>FCP - Fondo de Combate a la Pobreza</translation>
    </message>
    <message>
        <source>IBGE</source>
        <translation>IBGE</translation>
    </message>
    <message>
        <source>Código IBGE</source>
        <translation>Código IBGE</translation>
    </message>
    <message>
        <source>Descrição IBGE</source>
        <translation>Descripción IBGE</translation>
    </message>
    <message>
        <source>Unidade Medida IBGE</source>
        <translation>Unidad Medida IBGE</translation>
    </message>
    <message>
        <source>DIFAL</source>
        <translation>DIFAL</translation>
    </message>
    <message>
        <source>Possui exceção para a regra de Cálculo do DIFAL</source>
        <translation>Posee excepción para la regla de Cálculo del DIFAL</translation>
    </message>
    <message>
        <source>Forma Cálculo Difal</source>
        <translation>Forma Cálculo Difal</translation>
    </message>
    <message>
        <source>* Marcar esse campo quando o NCM possuir exceção para regra de cálculo geral do DIFAL que fica no Cadastro de Fornecedor.</source>
        <translation>* Marcar este campo cuando el NCM posea excepción a la regla de cálculo general del DIFAL que está en el Registro de Proveedor.</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>Alícuota PIS</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>Alícuota COFINS</translation>
    </message>
    <message>
        <source>Observação PIS/COFINS</source>
        <translation>Observación PIS/COFINS</translation>
    </message>
    <message>
        <source>Inclui Variação Fundo de Combate a Pobreza</source>
        <translation>Incluye variación Fondo de Combate a la Pobreza</translation>
    </message>
    <message>
        <source>Altera Variação Fundo de Combate a Pobreza</source>
        <translation>Modifica variación Fondo de Combate a la Pobreza</translation>
    </message>
    <message>
        <source>Exclui Variação Fundo de Combate a Pobreza</source>
        <translation>Borra variación Fondo de Combate a la Pobreza</translation>
    </message>
    <message>
        <source>Variação PIS/COFINS por CFOP</source>
        <translation>Variación PIS/COFINS por CFOP</translation>
    </message>
    <message>
        <source>Inclui Variação PIS/Cofins por CFOP</source>
        <translation>Incluye Variación PIS/Cofins por CFOP</translation>
    </message>
    <message>
        <source>Altera Variação PIS/Cofins por CFOP</source>
        <translation>Modifica Variación PIS/Cofins por CFOP</translation>
    </message>
    <message>
        <source>Exclui Variação PIS/Cofins por CFOP</source>
        <translation>Borra Variación PIS/Cofins por CFOP</translation>
    </message>
    <message>
        <source>Variação PIS/COFINS por Cliente</source>
        <translation>Variación PIS/COFINS por Cliente</translation>
    </message>
    <message>
        <source>Inclui Variação PIS/Cofins por Cliente</source>
        <translation>Incluye Variación PIS/Cofins por Cliente</translation>
    </message>
    <message>
        <source>Altera Variação PIS/Cofins por Cliente</source>
        <translation>Modifica Variación PIS/Cofins por Cliente</translation>
    </message>
    <message>
        <source>Exclui Variação PIS/Cofins por Cliente</source>
        <translation>Borra Variación PIS/Cofins por Cliente</translation>
    </message>
    <message>
        <source>Método que será calculado o ajuste</source>
        <translation>Método con que se calculará el ajuste</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - A</source>
        <translation>Método de Cálculo para Ajuste de PIS/COFINS - A</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - B</source>
        <translation>Método de Cálculo para Ajuste de PIS/COFINS - B</translation>
    </message>
    <message>
        <source>Método de Cálculo para Ajuste de PIS/COFINS - C</source>
        <translation>Método de Cálculo para Ajuste de PIS/COFINS - C</translation>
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
        <translation>Situación Tributaria</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Tipo Tributación</translation>
    </message>
    <message>
        <source>Alíquota</source>
        <translation>Alícuota</translation>
    </message>
    <message>
        <source>Observações</source>
        <translation>Observaciones</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal</name>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Campos disponíveis</source>
        <translation>Campos disponibles</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operadores</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Diferente</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Abre Paréntesis</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Menor</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Mayor</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Cierra Paréntesis</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Menor o Igual</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Mayor o Igual</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterio</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Agrega &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Quita</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Clasificar por</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un Título&gt;</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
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
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>classification</name>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; no es un valor entero válido</translation>
    </message>
    <message>
        <source>ATENÇÃO: Observação PIS/COFINS inválida!</source>
        <translation>ATENCIÓN: ¡Observación PIS/COFINS no válida!</translation>
    </message>
</context>
<context>
    <name>classification::PisCofinsCfopEditor</name>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal</source>
        <translation>Variaciones PIS/COFINS por CFOP de la Clasificación Fiscal</translation>
    </message>
    <message>
        <source>Natureza de Operação não encontrada !</source>
        <translation>¡Naturaleza de Operación no encontrada!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>¡Situación Tributaria no registrada!</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada Não Cadastrada!</source>
        <translation>¡Naturaleza Ingreso No Tributado no registrada!</translation>
    </message>
    <message>
        <source>Variações PIS/COFINS por CFOP da Classificação Fiscal - Consumidor Final/Pessoa Física</source>
        <translation>Variaciones PIS/COFINS por CFOP de la Clasificación Fiscal - Consumidor Final/Persona Física</translation>
    </message>
</context>
<context>
    <name>classification::PisCofinsRegra</name>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>¡Situación Tributaria no registrada!</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada Não Cadastrada!</source>
        <translation>¡Naturaleza Ingreso No Tributado no registrada!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Observação PIS/COFINS inválida!</source>
        <translation>ATENCIÓN: ¡Observación PIS/COFINS no válida!</translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheCliente</name>
    <message>
        <source>Variações PIS/COFINS por Cliente da Classificação Fiscal </source>
        <translation>Variaciones PIS/COFINS por Cliente de la Clasificación Fiscal </translation>
    </message>
    <message>
        <source>ATENÇÃO: O cliente informado é inválido!</source>
        <translation>ATENCIÓN: ¡El cliente informado no es válido!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>¡Situación Tributaria no registrada!</translation>
    </message>
    <message>
        <source>ATENÇÃO: A Natureza Receita Não Tributada informada é inválida!</source>
        <translation>ATENCIÓN: ¡La Naturaleza Ingreso No Tributado informada no es válida!</translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheFCP</name>
    <message>
        <source>Variações Fundo Combate Pobreza da Classificação Fiscal </source>
        <translation>Variaciones Fondo de Combate a la Pobreza de la Clasificación Fiscal </translation>
    </message>
</context>
<context>
    <name>classification::TF_ClassificacaoFiscalDetalheGeracaoFCP</name>
    <message>
        <source>Variações Fundo Combate Pobreza da Classificação Fiscal </source>
        <translation>Variaciones Fondo de Combate a la Pobreza de la Clasificación Fiscal </translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>Usuario sin permiso para incluir registros.</translation>
    </message>
    <message>
        <source>O valor %1 não cabe no campo %2: o maior valor aceito é %3.</source>
        <translation>El valor %1 no cabe en el campo %2: el mayor valor aceptado es %3.</translation>
    </message>
    <message>
        <source>O campo &quot;%1&quot; deve ser menor que o campo &quot;%2&quot;.</source>
        <translation>El campo &quot;%1&quot; debe ser menor que el campo &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Confirma a inserção da alíquota de FCP para o Estado de &quot;%1 - %2&quot; para todos os NCMs contidos no intervalo de classificação informado?</source>
        <translation>¿Confirma la inclusión de la alícuota de FCP para el Estado de &quot;%1 - %2&quot; para todos los NCM del intervalo de clasificación informado?</translation>
    </message>
    <message>
        <source>Registros incluídos com sucesso!</source>
        <translation>¡Registros incluidos con éxito!</translation>
    </message>
    <message>
        <source>Banco de dados &quot;%1&quot; não encontrado</source>
        <translation>Base de datos &quot;%1&quot; no encontrada</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal</name>
    <message>
        <source>Classificação Fiscal - Tabela TIPI</source>
        <translation>Clasificación Fiscal - Tabla TIPI</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>Código CEST</translation>
    </message>
    <message>
        <source>FCP - Fundo Combate Pobreza</source>
        <translation>FCP - Fondo de Combate a la Pobreza</translation>
    </message>
    <message>
        <source>Insere os registros referentes ao Fundo de Combate a Pobreza por faixa de Código de Classificação</source>
        <translation>Inserta los registros del Fondo de Combate a la Pobreza por rango de código de clasificación</translation>
    </message>
    <message>
        <source>CEST</source>
        <translation>CEST</translation>
    </message>
    <message>
        <source>Corrigir Códigos CEST Divergentes</source>
        <translation>Corregir códigos CEST divergentes</translation>
    </message>
    <message>
        <source>Atualizar tabela de NCM</source>
        <translation>Actualizar la tabla de NCM</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>Usuario sin permiso para incluir registros.</translation>
    </message>
    <message>
        <source>Por favor informe o código NCM da Classificação Fiscal!</source>
        <translation>¡Por favor informe el código NCM de la Clasificación Fiscal!</translation>
    </message>
    <message>
        <source>Código NCM inválido, é necessário informar 8 ou 2 dígitos!</source>
        <translation>Código NCM no válido, ¡es necesario informar 8 o 2 dígitos!</translation>
    </message>
    <message>
        <source>Código CEST inválido, é necessário informar 7 dígitos!</source>
        <translation>Código CEST no válido, ¡es necesario informar 7 dígitos!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Data de vigência inicial maior que a data de vigência final. Por favor Verifique</source>
        <translation>ATENCIÓN: Fecha de inicio de vigencia mayor que la fecha de fin de vigencia. Por favor verifique</translation>
    </message>
    <message>
        <source>NCM expirado em %1</source>
        <translation>NCM vencido el %1</translation>
    </message>
    <message>
        <source>NCM não consta da tabela oficial</source>
        <translation>El NCM no consta en la tabla oficial</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Atualiza_NCM</name>
    <message>
        <source>Códigos NCM Divergentes</source>
        <translation>Códigos NCM Divergentes</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Aplicar Correção</source>
        <translation>&amp;Aplicar Corrección</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Ínicio</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operación</translation>
    </message>
    <message>
        <source> Aplicar </source>
        <translation> Aplicar </translation>
    </message>
    <message>
        <source>Vigência</source>
        <translation>Vigencia</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Data Fim Vigência</source>
        <translation>Fecha Fin Vigencia</translation>
    </message>
    <message>
        <source>Classificação Fiscal</source>
        <translation>Clasificación Fiscal</translation>
    </message>
    <message>
        <source>Material/ Produto ou Serviço</source>
        <translation>Material/ Producto o Servicio</translation>
    </message>
    <message>
        <source>NCM Atual</source>
        <translation>NCM Actual</translation>
    </message>
    <message>
        <source>NCM Surgerido</source>
        <translation>NCM Sugerido</translation>
    </message>
    <message>
        <source>Nenhum Registro Selecionado para fazer a Correção!</source>
        <translation>¡Ningún Registro Seleccionado para hacer la Corrección!</translation>
    </message>
    <message>
        <source>Deseja aplicar a correção do NCM no Cadastro de Classificação Fiscal para todos os Códigos selecionados?</source>
        <translation>¿Desea aplicar la corrección del NCM en el Registro de Clasificación Fiscal para todos los Códigos seleccionados?</translation>
    </message>
    <message>
        <source>Deseja aplicar a correção do NCM dos Materiais, Serviços e Produtos selecionados?</source>
        <translation>¿Desea aplicar la corrección del NCM de los Materiales, Servicios y Productos seleccionados?</translation>
    </message>
    <message>
        <source>Processo de atualização concluído com sucesso!</source>
        <translation>¡Proceso de actualización concluido con éxito!</translation>
    </message>
    <message>
        <source>Erro ao efetuar correções! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>¡Error al efectuar las correcciones! Aguarde unos Minutos para la Actualización de los Datos</translation>
    </message>
    <message>
        <source>Não é possível gravar porque a Classificação Fiscal escolhida possui  NCM com vigência expirada! Por favor, efetue a correção para prosseguir.</source>
        <translation>¡No es posible grabar porque la Clasificación Fiscal elegida tiene un NCM con vigencia vencida! Por favor, efectúe la corrección para proseguir.</translation>
    </message>
    <message>
        <source>Ainda existem registros pra serem corrigidos! Deseja sair mesmo assim?</source>
        <translation>¡Todavía existen registros por corregir! ¿Desea salir de todos modos?</translation>
    </message>
    <message>
        <source>O diálogo de pesquisa não foi criado</source>
        <translation>El diálogo de búsqueda no fue creado</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_CEST</name>
    <message>
        <source>Código CEST Divergente</source>
        <translation>Código CEST Divergente</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Aplicar Correção</source>
        <translation>&amp;Aplicar Corrección</translation>
    </message>
    <message>
        <source>Substituir CEST incorreto pelo CEST Sugerido</source>
        <translation>Sustituir el CEST incorrecto por el CEST Sugerido</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>NCM</source>
        <translation>NCM</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Código CEST</source>
        <translation>Código CEST</translation>
    </message>
    <message>
        <source>CEST Sugerido</source>
        <translation>CEST Sugerido</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Não encontrado NCM com CEST divergente!</source>
        <translation>¡No se encontró NCM con CEST divergente!</translation>
    </message>
    <message>
        <source>Deseja Aplicar as Correções dos registros?</source>
        <translation>¿Desea aplicar las correcciones de los registros?</translation>
    </message>
    <message>
        <source>Processo Concluido! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>¡Proceso concluido! Espere unos minutos para la actualización de los datos</translation>
    </message>
    <message>
        <source>Erro ao efetuaar correções! Aguarde uns Minutos para Atualização dos Dados</source>
        <translation>¡Error al efectuar las correcciones! Espere unos minutos para la actualización de los datos</translation>
    </message>
    <message>
        <source>O diálogo de pesquisa não foi criado</source>
        <translation>El diálogo de búsqueda no fue creado</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Detalhe</name>
    <message>
        <source>Detalhes Classificação Fiscal - Tabela TIPI</source>
        <translation>Detalles Clasificación Fiscal - Tabla TIPI</translation>
    </message>
    <message>
        <source>Tributado</source>
        <translation>Tributado</translation>
    </message>
    <message>
        <source>Isento</source>
        <translation>Exento</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Base Única (Por Fora)</source>
        <translation>Base Única (Por Fuera)</translation>
    </message>
    <message>
        <source>Base Dupla (Por Dentro)</source>
        <translation>Base Doble (Por Dentro)</translation>
    </message>
    <message>
        <source>CFOP</source>
        <translation>CFOP</translation>
    </message>
    <message>
        <source>Situação Tributária</source>
        <translation>Situación Tributaria</translation>
    </message>
    <message>
        <source>Tipo Tributação</source>
        <translation>Tipo Tributación</translation>
    </message>
    <message>
        <source>% Alíquota</source>
        <translation>% Alícuota</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón Social</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agrega</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Somente se Alíquota ICMS igual (%)</source>
        <translation>Solo si la alícuota ICMS es igual (%)</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>Alíquota PIS</source>
        <translation>Alícuota PIS</translation>
    </message>
    <message>
        <source>Alíquota COFINS</source>
        <translation>Alícuota COFINS</translation>
    </message>
    <message>
        <source>Natureza Receita  Não Tributada</source>
        <translation>Naturaleza Ingreso No Tributado</translation>
    </message>
    <message>
        <source>Código Cliente</source>
        <translation>Código Cliente</translation>
    </message>
    <message>
        <source>Natureza Receita Não Tributada</source>
        <translation>Naturaleza Ingreso No Tributado</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>Usuario sin permiso para modificar registros.</translation>
    </message>
    <message>
        <source>Registro alterado ou excluído por outro usuário. Nada foi excluído; o registro foi lido de novo.</source>
        <translation>Registro modificado o eliminado por otro usuario. No se eliminó nada; el registro se leyó de nuevo.</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>¡Situación Tributaria no registrada!</translation>
    </message>
    <message>
        <source>ATENÇÃO: CFOP já Cadastrado. Por favor Verifique</source>
        <translation>ATENCIÓN: CFOP ya registrado. Por favor verifique</translation>
    </message>
    <message>
        <source>Para Situação Tributária de PIS/Cofins de Saída &quot;Tributada com alíquota Zero&quot; ou &quot;Isenta&quot;  é obrigatório informar a Natureza Receita Não Tributada!</source>
        <translation>¡Para Situación Tributaria de PIS/Cofins de Salida &quot;Tributada con alícuota Cero&quot; o &quot;Exenta&quot; es obligatorio informar la Naturaleza Ingreso No Tributado!</translation>
    </message>
    <message>
        <source>Problema ao excluir o registro</source>
        <translation>Problema al borrar el registro</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea borrar el registro?</translation>
    </message>
    <message>
        <source>ATENÇÃO: A UF informada já foi cadastrada para Classificação Fiscal: (%1) %2.</source>
        <translation>ATENCIÓN: La UF informada ya fue registrada para la Clasificación Fiscal: (%1) %2.</translation>
    </message>
    <message>
        <source>ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação Tributária informada. Por favor Verifique</source>
        <translation>ATENCIÓN: El código de Naturaleza Ingreso No Tributado no pertenece a la Situación Tributaria informada. Por favor verifique</translation>
    </message>
</context>
<context>
    <name>classification::TF_Classificacao_Fiscal_Detalhe_IPI_CFOP</name>
    <message>
        <source>Variações IPI por CFOP da Classificação Fiscal - Tabela TIPI</source>
        <translation>Variaciones IPI por CFOP de la Clasificación Fiscal - Tabla TIPI</translation>
    </message>
    <message>
        <source>Tributado</source>
        <translation>Tributado</translation>
    </message>
    <message>
        <source>Isento</source>
        <translation>Exento</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Natureza de Operação não encontrada !</source>
        <translation>¡Naturaleza de Operación no encontrada!</translation>
    </message>
    <message>
        <source>Situação Tributária não cadastrada!</source>
        <translation>¡Situación Tributaria no registrada!</translation>
    </message>
</context>
<context>
    <name>data::Field</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; no es un valor numérico válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
</context>
<context>
    <name>dataui::DBDateEdit</name>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
</context>
<context>
    <name>dataui::DBNumEdit</name>
    <message>
        <source>O valor %1 não cabe no campo %2: o maior valor aceito é %3.</source>
        <translation>El valor %1 no cabe en el campo %2: el mayor valor aceptado es %3.</translation>
    </message>
</context>
<context>
    <name>framework</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>framework::BandedReport</name>
    <message>
        <source>Gerando o relatório...</source>
        <translation>Generando el informe...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Aguarde</source>
        <translation>Espere</translation>
    </message>
    <message>
        <source>Salvar em PDF</source>
        <translation>Guardar en PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No fue posible grabar el archivo %1.</translation>
    </message>
</context>
<context>
    <name>framework::DetailForm</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agrega</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>O cadastro está em uso por outro usuário. Nada foi gravado; tente novamente em alguns instantes.</source>
        <translation>El registro está en uso por otro usuario. No se grabó nada; inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>Registro alterado por outro usuário: %1.</source>
        <translation>Registro modificado por otro usuario: %1.</translation>
    </message>
    <message>
        <source>Nada foi gravado.</source>
        <translation>No se grabó nada.</translation>
    </message>
    <message>
        <source>Registro excluído por outro usuário.</source>
        <translation>Registro eliminado por otro usuario.</translation>
    </message>
    <message>
        <source>Sim: ler o registro de novo (suas alterações serão perdidas).
Não: continuar editando.</source>
        <translation>Sí: leer el registro de nuevo (sus cambios se perderán).
No: seguir editando.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>Usuario sin permiso para incluir registros.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>Usuario sin permiso para modificar registros.</translation>
    </message>
    <message>
        <source>Registro alterado ou excluído por outro usuário. Nada foi excluído; o registro foi lido de novo.</source>
        <translation>Registro modificado o eliminado por otro usuario. No se eliminó nada; el registro se leyó de nuevo.</translation>
    </message>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Nada foi gravado; tente novamente quando o servidor estiver disponível.</source>
        <translation>Se perdió la conexión con el servidor de base de datos. No se grabó nada; intente nuevamente cuando el servidor esté disponible.</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid2</name>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Graba e inserta un nuevo registro</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Graba y cierra la pantalla</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Datos modificados. ¿Desea grabar el registro?</translation>
    </message>
</context>
<context>
    <name>framework::TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <comment>IDS_0</comment>
        <translation>¿Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <comment>IDS_1</comment>
        <translation>Desea gravar el registro?</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Grabar e insertar un registro</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Grabar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
</context>
<context>
    <name>framework::TF_EntryGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualiza</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Modifica el registro actual</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Borra el registro actual</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime un informe de conferencia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cierra la pantalla</translation>
    </message>
    <message>
        <source>Permissões</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado </translation>
    </message>
</context>
<context>
    <name>framework::TF_FiltroGlobal</name>
    <message>
        <source>Valor igual a</source>
        <translation>Valor igual a</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Diferente de</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Menor que</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Mayor que</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Menor o igual a</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Mayor o igual a</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>Erro no filtro!
Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.
</source>
        <translation>¡Error en el filtro!
Verifique que el CRITERIO DE SELECCIÓN no tenga errores.
</translation>
    </message>
    <message>
        <source>Data Inválida!
Estilo válido : DD/MM/AAAA</source>
        <translation>¡Fecha inválida!
Estilo válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>¡Seleccione un campo disponible!</translation>
    </message>
    <message>
        <source>Nenhum campo foi selecionado !</source>
        <translation>¡Ningún campo fue seleccionado!</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Valor Inicial</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Valor Final</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para ejecutar la búsqueda</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal2</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
</context>
<context>
    <name>framework::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>framework::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Braxo - Sistemas Corporativos - RB</source>
        <translation>Braxo - Sistemas Corporativos - RB</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source> a </source>
        <translation> a </translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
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
        <translation>Título del Informe</translation>
    </message>
    <message>
        <source>BRAXO - Sistemas Corporativos</source>
        <translation>BRAXO - Sistemas Corporativos</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>framework::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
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
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
</context>
<context>
    <name>module::TDataModule_Library</name>
    <message>
        <source>A senha do papel BRAXO_USER não está configurada corretamente.</source>
        <translation>La contraseña del rol BRAXO_USER no está configurada correctamente.</translation>
    </message>
</context>
</TS>
