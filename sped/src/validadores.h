// Validadores de campo do SPED, conversões de data e filtros de caracteres.
// Recebem o campo como os gravadores o formatam (terminado pelo separador "|");
// cada validador diz como lê o valor. "Em branco" é vazio depois de tirar brancos
// e caracteres de controle das pontas, e nunca é válido.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sped {

// ---- leituras comuns ----

/// Tira do início e do fim os caracteres de código até 32.
std::string_view Apara(std::string_view valor);
bool EmBranco(std::string_view valor);

/// Inteiro decimal: brancos à esquerda, sinal opcional, só dígitos depois.
std::optional<long long> LeInteiro(std::string_view valor);

// ---- tabelas de arquivo (.res); exigem a execução aberta ----
bool vCOD_PAIS(std::string_view valor);
bool vCOD_NCM(std::string_view valor);
bool vCod_Municipio(std::string_view valor);
bool vCOD_CFOP(std::string_view valor);

// ---- indicadores e códigos ----
bool vInd_origem(std::string_view valor);
bool vCod_situacao_documento_fiscal(std::string_view valor);
bool vInd_tipo_transporte(std::string_view valor);
bool vInd_emitente_titulo(std::string_view valor);
bool vInd_tipo_operacao(std::string_view valor);
bool vInd_emitente_documento_fiscal(std::string_view valor);
bool vInd_origem_processo(std::string_view valor);
bool vInd_tipo_titulo_credito(std::string_view valor);
bool vInd_tipo_referencia_base(std::string_view valor);
bool vInd_tipo_receita(std::string_view valor);
bool vCod_classific_item_4_4_2(std::string_view valor);
bool vCod_modelo_documento_fiscal_4_1_1(std::string_view valor);
bool vInd_tipo_veiculo_transportador(std::string_view valor);
bool vInd_natureza_frete(std::string_view valor);
bool vInd_tipo_transporte_carga_coletada(std::string_view valor);
bool vInd_tipo_servico_prestado(std::string_view valor);
bool vCod_Leiaute(std::string_view valor);
bool vMovimento(std::string_view valor);
bool vIND_PERFIL(std::string_view valor);
bool vIND_ATIV(std::string_view valor);
bool vIND_MOV(std::string_view valor);

// ---- endereço e identificação ----
/// CEP de oito dígitos que não começa por "00" (o "|" depois do oitavo é ignorado).
bool vCEP(std::string_view valor);
/// Sigla de UF ou "EX", com ou sem o "|" final, sem distinguir maiúsculas.
bool vUF(std::string_view valor);
/// CPF: os dígitos do valor (pontos e traço ignorados) devem ser 11 ou mais e os 11
/// primeiros ter dígitos verificadores corretos. Menos de 11 dígitos é inválido.
bool vCPF(std::string_view valor);
/// CNPJ: como o CPF, com 14 dígitos.
bool vCNPJ(std::string_view valor);
/// A inscrição estadual não é conferida: sempre verdadeiro.
bool vInscEst(std::string_view inscricao, std::string_view uf);

// ---- datas ----
/// Os oito primeiros caracteres formam uma data DDMMAAAA válida (ano 1-9999).
bool IsSPEDDate(std::string_view valor);
/// A data de um campo "DDMMAAAA|" (o último caractere é descartado) em dias desde
/// 30/12/1899; 0 quando em branco ou não é data.
double SPEDDateToDateTime(std::string_view valor);
/// Uma data "dd/mm/aaaa" (dia e mês com um ou dois dígitos, ano com quatro,
/// hora opcional depois de um branco) escrita DDMMAAAA; o que não for data dá o
/// texto vazio; um valor em branco volta como veio.
std::string ddmmaaaaToSPEDDate(std::string_view valor);

// ---- filtros de caracteres ----
/// Sem os caracteres de código 0-31, "!" e "|".
std::string RemoveAlfaInvalid(std::string_view texto);
/// Só "0"-"9" e ",".
std::string RemoveNumInvalid(std::string_view texto);

inline bool CaractereAlfaInvalido(unsigned char c) { return c < 32 || c == '!' || c == '|'; }
inline bool CaractereNumValido(unsigned char c) { return (c >= '0' && c <= '9') || c == ','; }

} // namespace sped
