// The host's stored code on a PostgreSQL server, in PL/pgSQL: the same
// packages, routines and parameters as the embedded host's C++ routines.
// A package routine is a function named "package.routine" in its schema;
// a procedure is a function returning nothing.  Package variables live in
// the session's settings ("braxo.*"), private to each session.
#include "ServerDb.h"

namespace hostdb::detail {

// One script that defines the routines over shared session state: pkg_set stores null as an empty
// setting and pkg_var reads empty as null, so a cleared variable and one never set look alike.
// Helpers come before their callers because PostgreSQL by default checks a LANGUAGE sql body when
// it is created. Refusals are raised as text starting with "ORA-" and five digits, the form
// pkg_erro.mensagem_erro parses: "ORA-20010: Empresa 7 não cadastrada." gives code 20010, within
// 20000 to 20999, and comes back as "Empresa 7 não cadastrada.". A new message must keep that
// prefix, or it is returned unchanged.
const char *const kServerRoutines = R"PLPGSQL(
CREATE OR REPLACE FUNCTION braxo.pkg_var(p_name text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT nullif(current_setting('braxo.' || p_name, true), '') $$;
CREATE OR REPLACE FUNCTION braxo.pkg_set(p_name text, p_value text) RETURNS void
  LANGUAGE sql AS $$ SELECT set_config('braxo.' || p_name, coalesce(p_value, ''), false); $$;

-- BRAXO.PKG_BRAXO: the session's company, user and rights
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.get_empresa"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT coalesce(braxo.pkg_var('empresa')::numeric, 1) $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.set_empresa"(p_codigo_empresa text DEFAULT NULL)
  RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v numeric;
BEGIN
  BEGIN
    v := trim(replace(p_codigo_empresa, ',', '.'))::numeric;
  EXCEPTION WHEN others THEN
    v := NULL;
  END;
  IF v IS NULL OR v < 0 OR v <> trunc(v) THEN
    RAISE EXCEPTION 'ORA-20010: Código de empresa inválido: %.', coalesce(p_codigo_empresa, '');
  END IF;
  IF v > 0 AND NOT EXISTS (SELECT 1 FROM braxo_fis.empresa WHERE codigo_empresa = v) THEN
    RAISE EXCEPTION 'ORA-20010: Empresa % não cadastrada.', v;
  END IF;
  PERFORM braxo.pkg_set('empresa', v::text);
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.set_usuario"(p_login text DEFAULT NULL)
  RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_login text := upper(trim(coalesce(p_login, '')));
BEGIN
  IF NOT EXISTS (SELECT 1 FROM braxo.usuario WHERE login = v_login AND ativo = 1) THEN
    RAISE EXCEPTION 'ORA-20011: Usuário % não cadastrado ou inativo.', v_login;
  END IF;
  PERFORM braxo.pkg_set('usuario', v_login);
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.get_usuario"() RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT braxo.pkg_var('usuario') $$;
-- 1 when the session's user lacks the right, 0 when granted, null when undefined
CREATE OR REPLACE FUNCTION braxo.pkg_falta_direito(p_coluna text) RETURNS numeric
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_login text := braxo.pkg_var('usuario');
  v numeric;
  found_row boolean;
BEGIN
  IF v_login IS NULL THEN
    RETURN 1;
  END IF;
  EXECUTE format('SELECT p.%I FROM braxo.usuario_permissao p JOIN braxo.usuario u '
                 'ON u.login = p.login WHERE p.login = $1 AND p.modulo = $2 AND u.ativo = 1',
                 p_coluna)
    INTO v USING v_login, 'CLASSIFICACAO_FISCAL';
  GET DIAGNOSTICS found_row = ROW_COUNT;
  IF NOT found_row THEN
    RETURN 1;
  END IF;
  IF v IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN CASE WHEN v = 1 THEN 0 ELSE 1 END;
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.get_no_insert"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT braxo.pkg_falta_direito('permite_incluir') $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.get_no_update"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT braxo.pkg_falta_direito('permite_alterar') $$;
CREATE OR REPLACE FUNCTION braxo."pkg_braxo.get_no_delete"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT braxo.pkg_falta_direito('permite_excluir') $$;

-- national-language settings of the session, kept as package variables
CREATE OR REPLACE FUNCTION braxo.set_nls_parameters() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM braxo.pkg_set('nls.nls_language', 'BRAZILIAN PORTUGUESE');
  PERFORM braxo.pkg_set('nls.nls_territory', 'BRAZIL');
  PERFORM braxo.pkg_set('nls.nls_date_format', 'DD/MM/YYYY');
  PERFORM braxo.pkg_set('nls.nls_numeric_characters', ',.');
  PERFORM braxo.pkg_set('nls.nls_sort', 'WEST_EUROPEAN');
END $$;
CREATE OR REPLACE FUNCTION braxo.get_nls_parameter(p_name text) RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT braxo.pkg_var('nls.' || lower(trim(p_name))) $$;

-- the digits of a text; null when there are none
CREATE OR REPLACE FUNCTION braxo.so_numero(p_texto text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '') $$;

-- BRAXO.PKG_ERRO.MENSAGEM_ERRO: the user's wording of a database error
CREATE OR REPLACE FUNCTION braxo."pkg_erro.mensagem_erro"(p_texto text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  m text[];
  v_code int;
  v_msg text;
  v_constraint text;
  v_column text;
  v_sentence text;
  v_lines text[];
  v_out text := '';
  v_line text;
BEGIN
  IF p_texto IS NULL THEN
    RETURN NULL;
  END IF;
  m := regexp_match(p_texto, 'ORA-(\d{5}):\s*([^\n]*)');
  IF m IS NULL THEN
    RETURN p_texto;
  END IF;
  v_code := m[1]::int;
  v_msg := trim(m[2]);
  v_constraint := (regexp_match(v_msg, '\(([^()]*)\)'))[1];
  IF v_code BETWEEN 20000 AND 20999 THEN
    v_lines := string_to_array(substr(p_texto, strpos(p_texto, m[2])), E'\n');
    FOREACH v_line IN ARRAY v_lines LOOP
      EXIT WHEN left(trim(v_line), 9) = 'ORA-06512';
      v_out := v_out || CASE WHEN v_out = '' THEN '' ELSE E'\n' END || trim(v_line);
    END LOOP;
    RETURN rtrim(v_out, E'\n');
  END IF;
  IF v_code = 1 THEN
    v_sentence := 'Registro já cadastrado: já existe um registro com estes dados e eles não podem se repetir.';
  ELSIF v_code = 2292 THEN
    v_sentence := 'O registro não pode ser excluído nem ter sua chave alterada porque existem registros dependentes dele.';
  ELSIF v_code = 2291 THEN
    v_sentence := 'O código informado não está cadastrado na tabela relacionada.';
  ELSIF v_code = 2290 THEN
    v_sentence := 'O valor informado não é permitido para o campo.';
  ELSIF v_code IN (1400, 1407) THEN
    v_column := replace(coalesce(v_constraint, ''), '"', '');
    IF array_length(string_to_array(v_column, '.'), 1) >= 2 THEN
      v_column := array_to_string((string_to_array(v_column, '.'))[
        array_length(string_to_array(v_column, '.'), 1) - 1 : ], '.');
    END IF;
    RETURN 'Campo obrigatório não informado.' ||
           CASE WHEN v_column = '' THEN '' ELSE E'\nCampo: ' || v_column END;
  ELSIF v_code = 12899 THEN
    RETURN 'O valor informado é maior que o tamanho permitido para o campo.';
  ELSIF v_code = 1438 THEN
    RETURN 'O valor numérico informado é maior que a precisão permitida para o campo.';
  ELSIF v_code = 54 THEN
    RETURN 'O cadastro está em uso por outro usuário. Nada foi gravado; '
           'tente novamente em alguns instantes.';
  ELSIF v_code IN (1653, 1654, 1114) THEN
    RETURN 'Não há espaço para gravar no banco de dados. Nada foi gravado; '
           'avise o administrador do sistema.';
  ELSIF v_code IN (3113, 3114, 3135) THEN
    RETURN 'A conexão com o servidor de banco de dados foi perdida. Nada foi gravado; '
           'tente novamente quando o servidor estiver disponível.';
  ELSE
    RETURN p_texto;
  END IF;
  RETURN v_sentence || CASE WHEN coalesce(v_constraint, '') = '' THEN ''
                            ELSE E'\nRestrição: ' || v_constraint END;
END $$;

-- BRAXO.PKG_RPL: replication mode and the audit of classifications
CREATE OR REPLACE FUNCTION braxo.pkg_rpl_audita(p_situacao text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT s.tabela, s.chave, s.id_novo, c.chave IS NOT NULL AS conhecida,
           c.id_classificacao_fiscal AS id_anterior
      FROM (SELECT 'MATERIAL'::text AS tabela, codigo_material::text AS chave,
                   id_classificacao_fiscal AS id_novo FROM braxo_mat.material
            UNION ALL
            SELECT 'PRODUTO', codigo_produto::text, id_classificacao_fiscal
              FROM braxo_ven.produto) s
      LEFT JOIN braxo.rpl_classificacao c ON c.tabela = s.tabela AND c.chave = s.chave
     WHERE c.chave IS NULL OR c.id_classificacao_fiscal IS DISTINCT FROM s.id_novo
  LOOP
    IF r.conhecida THEN
      INSERT INTO braxo.rpl_log (id_rpl_log, data, usuario, tabela, chave, id_anterior, id_novo,
                                 situacao)
      VALUES (nextval('braxo.sq_rpl_log'), localtimestamp(0), braxo.pkg_var('usuario'), r.tabela,
              r.chave, r.id_anterior, r.id_novo, p_situacao);
    END IF;
    DELETE FROM braxo.rpl_classificacao WHERE tabela = r.tabela AND chave = r.chave;
    INSERT INTO braxo.rpl_classificacao (tabela, chave, id_classificacao_fiscal)
    VALUES (r.tabela, r.chave, r.id_novo);
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_rpl.enable_replication_mode"() RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(braxo.pkg_var('rpl_modo'), '0') <> '1' THEN
    PERFORM braxo.pkg_rpl_audita('FORA_REPLICACAO');
  END IF;
  PERFORM braxo.pkg_set('rpl_modo', '1');
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_rpl.disable_replication_mode"() RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(braxo.pkg_var('rpl_modo'), '0') = '1' THEN
    PERFORM braxo.pkg_rpl_audita('REPLICADO');
  END IF;
  PERFORM braxo.pkg_set('rpl_modo', '0');
END $$;
CREATE OR REPLACE FUNCTION braxo."pkg_rpl.replication_mode"() RETURNS numeric LANGUAGE sql STABLE AS
  $$ SELECT CASE WHEN braxo.pkg_var('rpl_modo') = '1' THEN 1 ELSE 0 END::numeric $$;
CREATE OR REPLACE FUNCTION braxo."pkg_rpl.verifica_alteracoes"() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(braxo.pkg_var('rpl_modo'), '0') <> '1' THEN
    PERFORM braxo.pkg_rpl_audita('FORA_REPLICACAO');
  END IF;
END $$;

-- BRAXO_FIS.PKG_CTB_ONLINE and PKG_INCONSISTENCIA_CONTABIL: a post into a
-- closed period is refused (the pending rows of a refused post do not
-- outlive the server's rollback)
CREATE OR REPLACE FUNCTION braxo_fis.pkg_ctb_verifica(p_especie text, p_quantos int,
                                                      p_data timestamp) RETURNS void
  LANGUAGE plpgsql AS $$
DECLARE
  v_online numeric;
  v_fechamento timestamp;
  v_data date := coalesce(p_data, localtimestamp)::date;
BEGIN
  SELECT contabilizacao_online, data_fechamento INTO v_online, v_fechamento
    FROM braxo_fis.parametro_contabil WHERE codigo_empresa = braxo."pkg_braxo.get_empresa"();
  IF v_online IS DISTINCT FROM 1 OR v_fechamento IS NULL OR v_data > v_fechamento::date THEN
    RETURN;
  END IF;
  RAISE EXCEPTION 'ORA-20900: CTB_ONLINE: a contabilização on-line recusou o lançamento de % (% inconsistência(s)).',
    p_especie, p_quantos;
END $$;
CREATE OR REPLACE FUNCTION braxo_fis."pkg_ctb_online.contabiliza"(
  p_especie text DEFAULT NULL, p_documento text DEFAULT NULL, p_chave text DEFAULT NULL,
  p_data timestamp DEFAULT NULL) RETURNS void LANGUAGE sql AS
  $$ SELECT braxo_fis.pkg_ctb_verifica(p_especie, 1, p_data) $$;
CREATE OR REPLACE FUNCTION braxo_fis."pkg_inconsistencia_contabil.grava_inconsistencia"()
  RETURNS void LANGUAGE sql AS $$ SELECT $$;
CREATE OR REPLACE FUNCTION braxo_fis."pkg_inconsistencia_contabil.zera_inconsistencia"()
  RETURNS void LANGUAGE sql AS $$ SELECT $$;

-- BRAXO_FIS.PKG_CLASSIFICACAO_FISCAL
CREATE OR REPLACE FUNCTION braxo_fis."pkg_classificacao_fiscal.incluir_ncm"(
  p_desc_ncm text DEFAULT NULL, p_igual_codigo text DEFAULT NULL,
  p_codigo_classificacao text DEFAULT NULL, p_ncm text DEFAULT NULL,
  p_ncm_formatado text DEFAULT NULL, p_formatar text DEFAULT NULL,
  p_inicio_vigencia timestamp DEFAULT NULL, p_fim_vigencia timestamp DEFAULT NULL,
  p_cst_pis text DEFAULT NULL, p_aliquota_pis text DEFAULT NULL,
  p_aliquota_cofins text DEFAULT NULL) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_ncm text := trim(coalesce(p_ncm, ''));
  v_digitos text := regexp_replace(v_ncm, '[^0-9]', '', 'g');
  v_formatado text := trim(coalesce(p_ncm_formatado, ''));
  v_codigo_ncm text;
  v_cst numeric;
  v_pis numeric := coalesce(nullif(trim(replace(p_aliquota_pis, ',', '.')), '')::numeric, 0);
  v_cofins numeric := coalesce(nullif(trim(replace(p_aliquota_cofins, ',', '.')), '')::numeric, 0);
  v_tipo numeric;
  v_zero numeric;
  v_id numeric;
  v_codigo numeric;
  v_descricao text := trim(coalesce(p_desc_ncm, ''));
BEGIN
  -- the host's zero date (30/12/1899) is no date
  IF p_inicio_vigencia <= '1899-12-30' THEN p_inicio_vigencia := NULL; END IF;
  IF p_fim_vigencia <= '1899-12-30' THEN p_fim_vigencia := NULL; END IF;
  IF length(v_digitos) <> 8 THEN
    RAISE EXCEPTION 'ORA-20101: NCM inválido: "%". O código NCM deve ter 8 dígitos.', v_ncm;
  END IF;
  IF v_formatado = '' THEN
    v_formatado := substr(v_digitos, 1, 4) || '.' || substr(v_digitos, 5, 2) || '.' ||
                   substr(v_digitos, 7, 2);
  END IF;
  v_codigo_ncm := CASE WHEN p_formatar = '1' THEN v_formatado ELSE v_ncm END;
  IF EXISTS (SELECT 1 FROM braxo_fis.classificacao_fiscal
              WHERE codigo_ncm IN (v_ncm, v_formatado, v_digitos)) THEN
    RAISE EXCEPTION 'ORA-20102: O NCM % já está cadastrado em uma classificação fiscal.',
      v_formatado;
  END IF;
  IF p_inicio_vigencia IS NOT NULL AND p_fim_vigencia IS NOT NULL
     AND p_fim_vigencia < p_inicio_vigencia THEN
    RAISE EXCEPTION 'ORA-20103: A data de fim de vigência (%) é anterior à data de início de vigência (%).',
      to_char(p_fim_vigencia, 'DD/MM/YYYY'), to_char(p_inicio_vigencia, 'DD/MM/YYYY');
  END IF;
  IF nullif(trim(p_cst_pis), '') IS NOT NULL THEN
    v_cst := trim(p_cst_pis)::numeric;
    SELECT codigo_tipo_tributacao, tributado_aliquota_zero INTO v_tipo, v_zero
      FROM braxo_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins = v_cst;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'ORA-20104: Situação tributária de PIS/COFINS % não cadastrada.', p_cst_pis;
    END IF;
    IF v_tipo = 2 OR (v_tipo = 1 AND v_zero = 1) THEN
      v_pis := 0;
      v_cofins := 0;
    END IF;
  END IF;
  v_id := nextval('braxo_fis.sq_classificacao_fiscal');
  IF p_igual_codigo = '1' THEN
    v_codigo := v_id;
  ELSIF coalesce(nullif(trim(p_codigo_classificacao), '')::numeric, 0) > 0 THEN
    v_codigo := trim(p_codigo_classificacao)::numeric;
  ELSE
    SELECT coalesce(max(codigo_classificacao), 0) + 1 INTO v_codigo
      FROM braxo_fis.classificacao_fiscal;
  END IF;
  IF v_descricao = '' THEN
    v_descricao := v_formatado;
  END IF;
  INSERT INTO braxo_fis.classificacao_fiscal (
    id_classificacao_fiscal, descricao, codigo_classificacao, codigo_ncm,
    codigo_tipo_tributacao, aliquota_ipi, isencao_pis_cofins, credito_presumido_pis_cofins,
    codigo_situacao_pis_cofins, aliquota_pis, aliquota_cofins,
    isencao_pis_cofins_fisica, credito_presumido_pc_fisica,
    codigo_situacao_pc_fisica, aliquota_pis_fisica, aliquota_cofins_fisica,
    metodo_ajuste_pis_cofins_a, metodo_ajuste_pis_cofins_b, metodo_ajuste_pis_cofins_c,
    inicio_vigencia, fim_vigencia, possui_excecao_regra_difal, forma_calculo_difal)
  VALUES (v_id, left(v_descricao, 4000), v_codigo, v_codigo_ncm, 1, 0, 0, 0,
          v_cst, v_pis, v_cofins, 0, 0, v_cst, v_pis, v_cofins, 0, 0, 0,
          p_inicio_vigencia, p_fim_vigencia, 0, 'U');
END $$;
CREATE OR REPLACE FUNCTION braxo_fis."pkg_classificacao_fiscal.atualiza_ncm"(
  p_id_classificacao_fiscal text DEFAULT NULL, p_inicio_vigencia timestamp DEFAULT NULL,
  p_fim_vigencia timestamp DEFAULT NULL) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_id numeric;
  v_quantos int;
BEGIN
  IF p_inicio_vigencia <= '1899-12-30' THEN p_inicio_vigencia := NULL; END IF;
  IF p_fim_vigencia <= '1899-12-30' THEN p_fim_vigencia := NULL; END IF;
  BEGIN
    v_id := trim(p_id_classificacao_fiscal)::numeric;
  EXCEPTION WHEN others THEN
    v_id := NULL;
  END;
  IF v_id IS NULL OR NOT EXISTS (SELECT 1 FROM braxo_fis.classificacao_fiscal
                                  WHERE id_classificacao_fiscal = v_id) THEN
    RAISE EXCEPTION 'ORA-20105: Classificação fiscal % não cadastrada.',
      coalesce(p_id_classificacao_fiscal, '');
  END IF;
  IF p_inicio_vigencia IS NOT NULL AND p_fim_vigencia IS NOT NULL
     AND p_fim_vigencia < p_inicio_vigencia THEN
    RAISE EXCEPTION 'ORA-20103: A data de fim de vigência (%) é anterior à data de início de vigência (%).',
      to_char(p_fim_vigencia, 'DD/MM/YYYY'), to_char(p_inicio_vigencia, 'DD/MM/YYYY');
  END IF;
  SELECT greatest(count(*), 1) INTO v_quantos FROM (
    SELECT 1 FROM braxo_mat.material WHERE id_classificacao_fiscal = v_id
    UNION ALL SELECT 1 FROM braxo_ven.produto WHERE id_classificacao_fiscal = v_id) x;
  PERFORM braxo_fis.pkg_ctb_verifica('Reclassificação fiscal', v_quantos,
                                     coalesce(p_fim_vigencia, p_inicio_vigencia));
  UPDATE braxo_fis.classificacao_fiscal
     SET inicio_vigencia = p_inicio_vigencia, fim_vigencia = p_fim_vigencia
   WHERE id_classificacao_fiscal = v_id;
END $$;

-- BRAXO_FIS.PKG_CEST_NCM_PERMITIDO.PPL_CEST_DIVERGENTE: classifications whose
-- CEST is not permitted for their NCM, with a suggestion
CREATE OR REPLACE FUNCTION braxo_fis."pkg_cest_ncm_permitido.ppl_cest_divergente"(
  p_codigo_ncm text DEFAULT NULL, p_listar_todos numeric DEFAULT NULL)
  RETURNS TABLE (id_classificacao_fiscal numeric, codigo_classificacao numeric,
                 codigo_ncm text, descricao text, codigo_cest_atual text,
                 codigo_cest_sugerido text, atualiza numeric)
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_filtro text := regexp_replace(coalesce(p_codigo_ncm, ''), '[^0-9]', '', 'g');
  v_todos boolean := coalesce(p_listar_todos = 1, false);
  c record;
  v_ncm text;
  v_cest text;
  v_sugestao text;
  v_permitido boolean;
  p record;
BEGIN
  IF v_filtro <> '' AND v_filtro::numeric = 0 THEN
    v_filtro := '';
  END IF;
  FOR c IN
    SELECT cf.id_classificacao_fiscal AS id, cf.codigo_classificacao AS codigo,
           cf.codigo_ncm AS ncm, cf.descricao AS descr, cf.codigo_cest AS cest
      FROM braxo_fis.classificacao_fiscal cf
     WHERE cf.fim_vigencia IS NULL OR cf.fim_vigencia >= date_trunc('day', localtimestamp)
     ORDER BY cf.codigo_classificacao, cf.id_classificacao_fiscal
  LOOP
    v_ncm := regexp_replace(coalesce(c.ncm, ''), '[^0-9]', '', 'g');
    CONTINUE WHEN v_filtro <> '' AND v_ncm <> v_filtro;
    v_cest := regexp_replace(coalesce(c.cest, ''), '[^0-9]', '', 'g');
    v_sugestao := NULL;
    v_permitido := false;
    FOR p IN
      SELECT ce.codigo_cest AS cest, regexp_replace(cnp.codigo_ncm, '[^0-9]', '', 'g') AS digitos,
             coalesce(cnp.ncm_iniciado_por, 0) = 1 AS prefixo
        FROM braxo_fis.cest ce JOIN braxo_fis.cest_ncm_permitido cnp ON ce.id_cest = cnp.id_cest
       WHERE regexp_replace(cnp.codigo_ncm, '[^0-9]', '', 'g') <> ''
       ORDER BY 3, length(regexp_replace(cnp.codigo_ncm, '[^0-9]', '', 'g')) DESC, 1
    LOOP
      CONTINUE WHEN NOT (CASE WHEN p.prefixo THEN left(v_ncm, length(p.digitos)) = p.digitos
                              ELSE v_ncm = p.digitos END);
      IF v_sugestao IS NULL THEN
        v_sugestao := p.cest;
      END IF;
      IF v_cest <> '' AND regexp_replace(p.cest, '[^0-9]', '', 'g') = v_cest THEN
        v_permitido := true;
        EXIT;
      END IF;
    END LOOP;
    CONTINUE WHEN v_permitido;
    CONTINUE WHEN v_cest = '' AND NOT (v_todos AND v_sugestao IS NOT NULL);
    id_classificacao_fiscal := c.id;
    codigo_classificacao := c.codigo;
    codigo_ncm := c.ncm;
    descricao := c.descr;
    codigo_cest_atual := c.cest;
    codigo_cest_sugerido := v_sugestao;
    atualiza := CASE WHEN v_sugestao IS NULL THEN 0 ELSE 1 END;
    RETURN NEXT;
  END LOOP;
END $$;
-- the NCM bound as a number
CREATE OR REPLACE FUNCTION braxo_fis."pkg_cest_ncm_permitido.ppl_cest_divergente"(
  p_codigo_ncm numeric, p_listar_todos numeric DEFAULT NULL)
  RETURNS TABLE (id_classificacao_fiscal numeric, codigo_classificacao numeric,
                 codigo_ncm text, descricao text, codigo_cest_atual text,
                 codigo_cest_sugerido text, atualiza numeric)
  LANGUAGE sql STABLE AS $$
  SELECT * FROM braxo_fis."pkg_cest_ncm_permitido.ppl_cest_divergente"(p_codigo_ncm::text,
                                                                         p_listar_todos) $$;
)PLPGSQL";

} // namespace hostdb::detail
