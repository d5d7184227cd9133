// The detail form's child lists and its CEST lookup, shared by the form and
// the benchmarks that read them against SQLite directly.  Each child list
// takes the classification as :ID_CLASSIFICACAO_FISCAL.
#pragma once

namespace classification {

// IPI per CFOP.
inline constexpr char kIpiCfopSql[] = R"(SELECT /*PRG #1501*/ *
  FROM (SELECT CF_CFOP.ID_CLASSIFICACAO_FISCAL_CFOP,
               CF_CFOP.ID_CLASSIFICACAO_FISCAL,
               CF_CFOP.CODIGO_NATUREZA_OPERACAO,
               CF_CFOP.TIPO_TRIBUTACAO_IPI,
               DECODE(CF_CFOP.TIPO_TRIBUTACAO_IPI, 1, '(1) Tributado', 2, '(2) Isento',
                      3, '(3) Outros', '(2) Isento') DESCRICAO_TIPO_TRIBUTACAO_IPI,
               CF_CFOP.ALIQUOTA_IPI,
               SUBSTR(CF_CFOP.OBSERVACAO, 1, 200) OBSERVACAO,
               CF_CFOP.CODIGO_SITUACAO_IPI,
               NATUREZA.NOME DESCRICAO_CFOP,
               SITUACAO.DESCRICAO DESCRICAO_SITUACAO_IPI
          FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP CF_CFOP
          LEFT JOIN BRAXO_MAT.NATUREZA_OPERACAO NATUREZA
            ON NATUREZA.CODIGO_NATUREZA_OPERACAO = CF_CFOP.CODIGO_NATUREZA_OPERACAO
          LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI SITUACAO
            ON SITUACAO.CODIGO_SITUACAO_IPI = CF_CFOP.CODIGO_SITUACAO_IPI
         WHERE CF_CFOP.ID_CLASSIFICACAO_FISCAL = :ID_CLASSIFICACAO_FISCAL) CF_CFOP
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY CODIGO_NATUREZA_OPERACAO)";

// Clients with IPI suspended.
inline constexpr char kSuspensaoSql[] = R"(SELECT /*PRG #1501*/ S.*, C.RAZAO_SOCIAL
  FROM BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI S
  JOIN BRAXO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE
 WHERE S.ID_CLASSIFICACAO_FISCAL = :ID_CLASSIFICACAO_FISCAL
 ORDER BY S.CODIGO_CLIENTE)";

// The PIS/COFINS variations per CFOP: %1 is the table (legal or natural
// persons), %2 its key.
inline constexpr char kPisCofinsCfopSql[] = R"(select /*PRG #1501*/ *
  from (select cf.%2,
               cf.id_classificacao_fiscal,
               cf.codigo_natureza_operacao,
               cf.codigo_situacao_pis_cofins,
               nat.nome natureza_operacao,
               st.descricao situacao_tributaria,
               cf.aliquota_pis,
               cf.aliquota_cofins,
               cf.codigo_situacao_pis_cofins || ' - ' || st.descricao concat_situacao,
               cf.id_natureza_receita_pis_cofins,
               nrpc.codigo_natureza_receita,
               nrpc.descricao desc_natureza_receita_pc,
               nrpc.codigo_natureza_receita || ' - ' || nrpc.descricao concat_natureza_receita_pc,
               cf.id_observacao_pis_cofins,
               substr(obs.observacao, 1, 250) desc_observacao_pis_cofins
          from braxo_fis.%1 cf
          join braxo_mat.natureza_operacao nat
            on nat.codigo_natureza_operacao = cf.codigo_natureza_operacao
          left join braxo_fis.situacao_tributaria_pis_cofins st
            on st.codigo_situacao_pis_cofins = cf.codigo_situacao_pis_cofins
          left join braxo_fis.natureza_receita_pis_cofins nrpc
            on nrpc.id_natureza_receita_pis_cofins = cf.id_natureza_receita_pis_cofins
          left join braxo_fis.observacao_pis_cofins obs
            on obs.id_observacao_pis_cofins = cf.id_observacao_pis_cofins
         where cf.id_classificacao_fiscal = :id_classificacao_fiscal
         order by cf.codigo_natureza_operacao))";

// PIS/COFINS per client.
inline constexpr char kClientePisCofinsSql[] = R"(select /*PRG #1501*/ cfc.*,
       cli.razao_social,
       st.descricao desc_situacao_tributaria,
       nrpc.codigo_natureza_receita,
       substr(nrpc.observacao, 1, 250) obs_natureza_receita,
       substr(obs.observacao, 1, 250) desc_observacao
  from braxo_fis.classificacao_fiscal_cliente cfc
  join braxo_fin.cliente cli
    on cli.codigo_cliente = cfc.codigo_cliente
  join braxo_fis.situacao_tributaria_pis_cofins st
    on st.codigo_situacao_pis_cofins = cfc.codigo_situacao_pis_cofins
  left join braxo_fis.natureza_receita_pis_cofins nrpc
    on nrpc.id_natureza_receita_pis_cofins = cfc.id_natureza_receita_pis_cofins
  left join braxo_fis.observacao_pis_cofins obs
    on obs.id_observacao_pis_cofins = cfc.id_observacao_pis_cofins
 where cfc.id_classificacao_fiscal = :id_classificacao_fiscal)";

// FCP per state.
inline constexpr char kFcpSql[] = R"(select /*PRG #1501*/ fcp.id_classificacao_fiscal_fcp,
       fcp.id_classificacao_fiscal,
       fcp.uf,
       fcp.aliquota_fcp,
       fcp.aliquota_icms,
       est.Nome nome_estado
  from braxo_fis.classificacao_fiscal_fcp fcp
  join braxo_mat.estado est
    on est.uf = fcp.uf
 where fcp.id_classificacao_fiscal = :id_classificacao_fiscal)";

// The CEST lookup: the CESTs permitted for the record's NCM; %1 is the NCM
// as a quoted text literal.
inline constexpr char kCestLookupSql[] = R"(select /*PRG #1501*/ c.codigo_cest "Código CEST",
       substr(c.descricao, 1, 60) "Descrição CEST",
       cnp.codigo_ncm "NCM"
  from braxo_fis.cest c
  join braxo_fis.cest_ncm_permitido cnp
    on cnp.id_cest = c.id_cest
 where nvl(cnp.ncm_iniciado_por, 0) = 0
   and braxo.so_numero(cnp.codigo_ncm) = braxo.so_numero(%1)
union
select substr(c.codigo_cest, 1, 9),
       substr(c.descricao, 1, 60),
       cnp.codigo_ncm
  from braxo_fis.cest c
  join braxo_fis.cest_ncm_permitido cnp
    on cnp.id_cest = c.id_cest
 where braxo.so_numero(%1) like braxo.so_numero(cnp.codigo_ncm) || '%'
   and nvl(cnp.ncm_iniciado_por, 0) = 1)";

} // namespace classification
