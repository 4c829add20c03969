// Validadores, datas e filtros de caracteres, e as suas exportações.
#include "sped/src/validadores.h"

#include "sped/src/execucao.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sped {
namespace {

// Checks field values, converts dates and filters characters in two layers: functions in the sped
// namespace that work on string views, and C exports that wrap them. A value usually loses its
// trailing "|" first, then is compared as text, as an integer or by its first character. How that
// separator is removed differs between helpers, so choosing a helper also decides whether the "|"
// is optional. Only the checks against reference tables touch shared state, through the Execucao
// singleton, and they answer false until it is started.
bool ehDigito(char c) { return c >= '0' && c <= '9'; }

// Primeiro caractere do valor (sem aparar) lido como um dígito, dentro de `aceitos`.
bool primeiroCaractere(std::string_view valor, std::string_view aceitos)
{
    // The blank test also guards front(), which must not be called on an empty view. Only the
    // first character decides: "1|" passes for "01", and " 1|" fails because the leading space is
    // itself the character looked up.
    if (EmBranco(valor))
        return false;
    return aceitos.find(valor.front()) != std::string_view::npos;
}

// O valor sem o último caractere, lido como inteiro.
std::optional<long long> semUltimoInteiro(std::string_view valor)
{
    if (valor.empty())
        return std::nullopt;
    // The last character goes whatever it is, so the separator is mandatory here: "3|" gives 3,
    // while a bare "3" becomes blank and gives no value.
    valor.remove_suffix(1);
    if (EmBranco(valor))
        return std::nullopt;
    return LeInteiro(valor);
}

// Um "|" final é opcional: o valor sem ele.
std::optional<std::string_view> semSeparador(std::string_view valor)
{
    // Unlike semUltimoInteiro, this removes the last character only when it is "|", so "00" and
    // "00|" both yield "00".
    if (!valor.empty() && valor.back() == '|')
        valor.remove_suffix(1);
    if (EmBranco(valor))
        return std::nullopt;
    return valor;
}

// Compares text exactly, without trimming or numeric reading: "00|" matches "00", but "0|" and "
// 00|" do not. Table sizes are written by hand; a size larger than its list would leave empty
// entries, which cannot match because semSeparador refuses blanks.
template <std::size_t N>
bool naTabela(std::string_view valor, const std::array<std::string_view, N> &tabela)
{
    const auto v = semSeparador(valor);
    return v && std::find(tabela.begin(), tabela.end(), *v) != tabela.end();
}

// An absent value counts as out of range, so callers can pass a failed parse straight in. Both
// limits are inclusive.
bool entre(std::optional<long long> v, long long minimo, long long maximo)
{
    return v && *v >= minimo && *v <= maximo;
}

// Regra dos arquivos .res: execução aberta, último caractere descartado.
bool naReferencia(Referencia qual, std::string_view valor)
{
    Execucao &execucao = Execucao::instancia();
    // The started check comes before any table access, so false means either "not in the table" or
    // "no open execution"; callers cannot tell them apart.
    if (!execucao.VerificaInicio())
        return false;
    if (!valor.empty())
        valor.remove_suffix(1);
    return execucao.referencia(qual).contem(valor);
}

constexpr std::array<std::string_view, 2> Leiautes = {"001", "002"};
constexpr std::array<std::string_view, 5> TiposTitulo = {"00", "01", "02", "03", "99"};
constexpr std::array<std::string_view, 17> ClassesItem = {"00", "01", "02", "03", "04", "18", "19", "20", "21",
                                                          "22", "23", "24", "25", "39", "40", "41", "59"};
constexpr std::array<std::string_view, 32> ModelosDocumento = {
    "01", "1B", "02", "2D", "2E", "04", "06", "07", "08", "8B", "09", "10", "11", "13", "14", "15",
    "17", "16", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "55"};
// These entries keep the "|" because vUF adds a missing separator before searching. A new entry
// without it would never match.
constexpr std::array<std::string_view, 28> Estados = {
    "MG|", "SP|", "RJ|", "AL|", "AM|", "BA|", "DF|", "MS|", "MT|", "TO|", "AC|", "MA|", "RO|", "RR|",
    "PE|", "RS|", "PA|", "PB|", "CE|", "GO|", "SC|", "ES|", "AP|", "PI|", "RN|", "SE|", "PR|", "EX|"};

// Dígitos de CPF ou CNPJ: exatamente `tamanho` dígitos depois do filtro numérico
// (os excedentes são descartados; uma vírgula torna o valor inválido).
std::optional<std::array<int, 14>> digitos(std::string_view valor, std::size_t tamanho)
{
    // The filter keeps commas, and the cut comes before the digit check, so a comma matters only
    // within the first `tamanho` kept characters. "529.982.247-25" becomes "52998224725".
    const std::string numeros = RemoveNumInvalid(valor).substr(0, tamanho);
    if (numeros.size() < tamanho)
        return std::nullopt;
    // Sized for the longer CNPJ; for a CPF the last three positions stay zero and are not read.
    std::array<int, 14> d{};
    for (std::size_t i = 0; i < tamanho; ++i) {
        if (!ehDigito(numeros[i]))
            return std::nullopt;
        d[i] = numeros[i] - '0';
    }
    return d;
}

bool anoBissexto(long long ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

// `mes` must already be 1 to 12, since it indexes the table directly.
int diasDoMes(long long ano, long long mes)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && anoBissexto(ano) ? 29 : dias[mes - 1];
}

bool dataValida(long long dia, long long mes, long long ano)
{
    // The order matters: the month range is tested before diasDoMes is called, and
    // short-circuiting keeps a bad month from indexing outside its table.
    return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= diasDoMes(ano, mes);
}

// Dias do calendário gregoriano proléptico desde 01/01/1970.
long long diasCivis(long long ano, long long mes, long long dia)
{
    // Years are counted from March, so January and February belong to the previous year and a leap
    // day falls at the end, where it does not shift the other months.
    ano -= mes <= 2;
    // Subtracting 399 from negative years makes the division round down instead of toward zero,
    // which keeps anoDaEra between 0 and 399.
    const long long era = (ano >= 0 ? ano : ano - 399) / 400;
    const long long anoDaEra = ano - era * 400;
    const long long diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const long long diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    // An era of 400 years has 146097 days, and 719468 moves the origin to 1970. For 01/01/1970 the
    // year becomes 1969, era 4, year of era 369, day of year 306 and day of era 135080; 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + diaDaEra - 719468;
}

// leDataCurta fills this by position, so the day, month, year order must be kept.
struct Data {
    long long dia, mes, ano;
};

// Lê "n" dígitos (entre `minimo` e `maximo` deles) a partir de `pos`.
std::optional<long long> numeroEm(std::string_view texto, std::size_t &pos, std::size_t minimo, std::size_t maximo)
{
    // `pos` moves only on success. Reading stops at `maximo` without failing: from "123/" with a
    // maximum of 2 it takes "12", and the caller then fails on the missing "/". Callers ask for at
    // most four digits, so the sum cannot overflow.
    std::size_t fim = pos;
    while (fim < texto.size() && ehDigito(texto[fim]) && fim - pos < maximo)
        ++fim;
    if (fim - pos < minimo)
        return std::nullopt;
    long long n = 0;
    for (std::size_t i = pos; i < fim; ++i)
        n = n * 10 + (texto[i] - '0');
    pos = fim;
    return n;
}

// Advances only on a match, which lets leDataCurta use it both for required separators and to
// probe for optional seconds.
bool caractereEm(std::string_view texto, std::size_t &pos, char c)
{
    if (pos >= texto.size() || texto[pos] != c)
        return false;
    ++pos;
    return true;
}

// "d/m/aaaa", opcionalmente seguida de brancos e "h:mm" ou "h:mm:ss".
std::optional<Data> leDataCurta(std::string_view texto)
{
    // Trimming first means that anything found after the year must be a time, not just trailing
    // blanks.
    texto = Apara(texto);
    std::size_t pos = 0;
    const auto dia = numeroEm(texto, pos, 1, 2);
    if (!dia || !caractereEm(texto, pos, '/'))
        return std::nullopt;
    const auto mes = numeroEm(texto, pos, 1, 2);
    if (!mes || !caractereEm(texto, pos, '/'))
        return std::nullopt;
    const auto ano = numeroEm(texto, pos, 4, 4);
    if (!ano || !dataValida(*dia, *mes, *ano))
        return std::nullopt;
    // The time is validated but not returned: "5/1/2009 8:30" gives the same Data as "5/1/2009",
    // while "5/1/2009 24:00" is refused as a whole.
    if (pos < texto.size()) {
        if (texto[pos] != ' ')
            return std::nullopt;
        while (pos < texto.size() && texto[pos] == ' ')
            ++pos;
        const auto hora = numeroEm(texto, pos, 1, 2);
        if (!hora || *hora > 23 || !caractereEm(texto, pos, ':'))
            return std::nullopt;
        const auto minuto = numeroEm(texto, pos, 2, 2);
        if (!minuto || *minuto > 59)
            return std::nullopt;
        if (caractereEm(texto, pos, ':')) {
            const auto segundo = numeroEm(texto, pos, 2, 2);
            if (!segundo || *segundo > 59)
                return std::nullopt;
        }
        // Catches leftovers after the minutes or seconds, such as "8:30x".
        if (pos != texto.size())
            return std::nullopt;
    }
    return Data{*dia, *mes, *ano};
}

} // namespace

std::string_view Apara(std::string_view valor)
{
    // The cast matters where char is signed: accented bytes above 127 would be negative there,
    // compare as below the space and be trimmed. The result is a view into the caller's text, so
    // it lives no longer than that text.
    while (!valor.empty() && static_cast<unsigned char>(valor.front()) <= ' ')
        valor.remove_prefix(1);
    while (!valor.empty() && static_cast<unsigned char>(valor.back()) <= ' ')
        valor.remove_suffix(1);
    return valor;
}

bool EmBranco(std::string_view valor)
{
    return Apara(valor).empty();
}

std::optional<long long> LeInteiro(std::string_view valor)
{
    std::size_t pos = 0;
    while (pos < valor.size() && valor[pos] == ' ')
        ++pos;
    bool negativo = false;
    if (pos < valor.size() && (valor[pos] == '+' || valor[pos] == '-'))
        negativo = valor[pos++] == '-';
    // Refuses a lone sign or blanks, and caps the length at 18 digits, leading zeros included, so
    // the accumulation below always fits in a long long.
    if (pos >= valor.size() || valor.size() - pos > 18)
        return std::nullopt;
    long long n = 0;
    for (; pos < valor.size(); ++pos) {
        // A trailing space or "|" also fails here, so callers must remove the separator first.
        if (!ehDigito(valor[pos]))
            return std::nullopt;
        n = n * 10 + (valor[pos] - '0');
    }
    return negativo ? -n : n;
}

bool vCOD_PAIS(std::string_view valor) { return naReferencia(Referencia::Pais, valor); }
bool vCOD_NCM(std::string_view valor) { return naReferencia(Referencia::Ncm, valor); }
bool vCod_Municipio(std::string_view valor) { return naReferencia(Referencia::Municipio, valor); }
bool vCOD_CFOP(std::string_view valor) { return naReferencia(Referencia::Cfop, valor); }

bool vInd_origem(std::string_view valor) { return entre(semUltimoInteiro(valor), 0, 3); }
bool vCod_situacao_documento_fiscal(std::string_view valor) { return entre(semUltimoInteiro(valor), 0, 8); }
bool vInd_tipo_transporte(std::string_view valor)
{
    const auto v = semUltimoInteiro(valor);
    // 9 is accepted apart from the continuous range; 6 to 8 are refused.
    return entre(v, 0, 5) || (v && *v == 9);
}
bool vInd_emitente_titulo(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vInd_tipo_operacao(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vInd_emitente_documento_fiscal(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vInd_origem_processo(std::string_view valor) { return primeiroCaractere(valor, "0129"); }
bool vInd_tipo_titulo_credito(std::string_view valor) { return naTabela(valor, TiposTitulo); }
bool vInd_tipo_referencia_base(std::string_view valor) { return primeiroCaractere(valor, "0123"); }
bool vInd_tipo_receita(std::string_view valor)
{
    const auto v = semSeparador(valor);
    // The whole number is read, unlike the indicators that look at one character: "10|" is refused
    // here, while primeiroCaractere would accept it for "01".
    return v && entre(LeInteiro(*v), 0, 1);
}
bool vCod_classific_item_4_4_2(std::string_view valor) { return naTabela(valor, ClassesItem); }
bool vCod_modelo_documento_fiscal_4_1_1(std::string_view valor) { return naTabela(valor, ModelosDocumento); }
bool vInd_tipo_veiculo_transportador(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vInd_natureza_frete(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vInd_tipo_transporte_carga_coletada(std::string_view valor) { return primeiroCaractere(valor, "0123459"); }
bool vInd_tipo_servico_prestado(std::string_view valor) { return primeiroCaractere(valor, "012349"); }
bool vCod_Leiaute(std::string_view valor) { return naTabela(valor, Leiautes); }
bool vMovimento(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vIND_PERFIL(std::string_view valor) { return primeiroCaractere(valor, "ABC"); }
bool vIND_ATIV(std::string_view valor) { return primeiroCaractere(valor, "01"); }
bool vIND_MOV(std::string_view valor) { return primeiroCaractere(valor, "01"); }

bool vCEP(std::string_view valor)
{
    const std::string_view cep = valor.substr(0, 8);
    if (EmBranco(cep) || Apara(cep) == "|")
        return false;
    const auto inicio = LeInteiro(cep.substr(0, 3));
    const auto inteiro = LeInteiro(cep);
    const std::string_view final = cep.size() > 5 ? cep.substr(5, 3) : std::string_view();
    // "01310100|" gives 13, 1310100 and "100", and passes. "01000000" fails because 1000000 is not
    // above the limit. The three-character ending rejects a seven-digit value such as "1310100",
    // which the numeric tests alone would accept.
    return entre(inicio, 10, 999) && inteiro && *inteiro > 1000000 && Apara(final).size() == 3;
}

bool vUF(std::string_view valor)
{
    if (valor.empty())
        return false;
    std::string sigla(valor);
    for (char &c : sigla) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // Normalises to the table's form: "mg" becomes "MG|". The value is not trimmed, so " MG" is
    // not found.
    if (sigla.back() != '|')
        sigla += '|';
    return std::find(Estados.begin(), Estados.end(), sigla) != Estados.end();
}

bool vCPF(std::string_view valor)
{
    const auto d = digitos(valor, 11);
    if (!d)
        return false;
    auto verificador = [](int soma) {
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        const int dv = 11 - soma % 11;
        return dv >= 10 ? 0 : dv;
    };
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += (*d)[i] * (10 - i);
    const int dv1 = verificador(soma);
    soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += (*d)[i] * (11 - i);
    // The second sum includes the computed first digit, not the typed one; the return compares
    // both. For 52998224725 the first sum is 295, remainder 9, digit 2; the second is 343 + 4 =
    // 347, remainder 6, digit 5.
    soma += dv1 * 2;
    return dv1 == (*d)[9] && verificador(soma) == (*d)[10];
}

bool vCNPJ(std::string_view valor)
{
    const auto d = digitos(valor, 14);
    if (!d)
        return false;
    // The weights run from 2 to 9 from right to left and then restart. For 11222333000181 the
    // first sum is 102, remainder 3, digit 8; the second is 104 + 16 = 120, remainder 10, digit 1.
    static constexpr int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    auto verificador = [](int soma) {
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (*d)[i] * pesos1[i];
    const int dv1 = verificador(soma);
    soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (*d)[i] * pesos2[i];
    soma += dv1 * pesos2[12];
    return dv1 == (*d)[12] && verificador(soma) == (*d)[13];
}

bool vInscEst(std::string_view, std::string_view)
{
    return true;
}

bool IsSPEDDate(std::string_view valor)
{
    if (EmBranco(valor))
        return false;
    const auto dia = LeInteiro(valor.substr(0, 2));
    // Clamping the start keeps substr from throwing on a short value; the empty piece then fails
    // in LeInteiro and the date is refused.
    const auto mes = LeInteiro(valor.substr(std::min<std::size_t>(2, valor.size()), 2));
    const auto ano = LeInteiro(valor.substr(std::min<std::size_t>(4, valor.size()), 4));
    return dia && mes && ano && dataValida(*dia, *mes, *ano);
}

double SPEDDateToDateTime(std::string_view valor)
{
    if (EmBranco(valor))
        return 0;
    valor.remove_suffix(1);
    // Both two-character pieces and substr(4) need at least four characters; with exactly four the
    // year is empty and leDataCurta refuses it.
    if (valor.size() < 4)
        return 0;
    std::string data(valor.substr(0, 2));
    data += '/';
    data += valor.substr(2, 2);
    data += '/';
    data += valor.substr(4);
    const auto lida = leDataCurta(data);
    if (!lida)
        return 0;
    // Both dates are counted from the same origin, so the difference is the serial day:
    // "05012009|" gives 14249 + 25569 = 39818. The date 30/12/1899 itself gives 0, the same result
    // as a failure.
    return static_cast<double>(diasCivis(lida->ano, lida->mes, lida->dia) - diasCivis(1899, 12, 30));
}

std::string ddmmaaaaToSPEDDate(std::string_view valor)
{
    if (EmBranco(valor))
        return std::string(valor);
    const auto data = leDataCurta(valor);
    if (!data)
        return std::string();
    // Eight characters plus the terminator. It suffices because dataValida limits the day and
    // month to two digits and the year to four: "5/1/2009" becomes "05012009".
    char texto[9];
    std::snprintf(texto, sizeof texto, "%02lld%02lld%04lld", data->dia, data->mes, data->ano);
    return std::string(texto, 8);
}

std::string RemoveAlfaInvalid(std::string_view texto)
{
    std::string resultado;
    resultado.reserve(texto.size());
    for (const char c : texto) {
        if (!CaractereAlfaInvalido(static_cast<unsigned char>(c)))
            resultado += c;
    }
    return resultado;
}

std::string RemoveNumInvalid(std::string_view texto)
{
    std::string resultado;
    resultado.reserve(texto.size());
    for (const char c : texto) {
        // The comma survives this filter, which is why digitos still checks each character
        // afterwards.
        if (CaractereNumValido(static_cast<unsigned char>(c)))
            resultado += c;
    }
    return resultado;
}

} // namespace sped

namespace {
// Turns a null pointer into an empty value, since building a string_view from null is undefined.
// The exports below therefore treat null as blank.
std::string_view texto(const char *valor)
{
    return valor ? std::string_view(valor) : std::string_view();
}
} // namespace

extern "C" {

// The export and the C++ function share a name; the sped:: qualifier selects the C++ one, and
// without it the call would not reach the validator.
#define SPED_VALIDADOR(nome) \
    int nome(const char *valor) { return sped::nome(texto(valor)) ? 1 : 0; }

// Each name listed must exist in sped taking a single string_view. vInscEst takes two arguments,
// so it is written out below.
SPED_VALIDADOR(vCOD_PAIS)
SPED_VALIDADOR(vCOD_NCM)
SPED_VALIDADOR(vCod_Municipio)
SPED_VALIDADOR(vCOD_CFOP)
SPED_VALIDADOR(vInd_origem)
SPED_VALIDADOR(vCod_situacao_documento_fiscal)
SPED_VALIDADOR(vInd_tipo_transporte)
SPED_VALIDADOR(vInd_emitente_titulo)
SPED_VALIDADOR(vInd_tipo_operacao)
SPED_VALIDADOR(vInd_emitente_documento_fiscal)
SPED_VALIDADOR(vInd_origem_processo)
SPED_VALIDADOR(vInd_tipo_titulo_credito)
SPED_VALIDADOR(vInd_tipo_referencia_base)
SPED_VALIDADOR(vInd_tipo_receita)
SPED_VALIDADOR(vCod_classific_item_4_4_2)
SPED_VALIDADOR(vCod_modelo_documento_fiscal_4_1_1)
SPED_VALIDADOR(vInd_tipo_veiculo_transportador)
SPED_VALIDADOR(vInd_natureza_frete)
SPED_VALIDADOR(vInd_tipo_transporte_carga_coletada)
SPED_VALIDADOR(vInd_tipo_servico_prestado)
SPED_VALIDADOR(vCod_Leiaute)
SPED_VALIDADOR(vMovimento)
SPED_VALIDADOR(vCEP)
SPED_VALIDADOR(vUF)
SPED_VALIDADOR(vCPF)
SPED_VALIDADOR(vCNPJ)
SPED_VALIDADOR(vIND_PERFIL)
SPED_VALIDADOR(vIND_ATIV)
SPED_VALIDADOR(vIND_MOV)
SPED_VALIDADOR(IsSPEDDate)

#undef SPED_VALIDADOR

int vInscEst(const char *inscricao, const char *uf)
{
    return sped::vInscEst(texto(inscricao), texto(uf)) ? 1 : 0;
}

double SPEDDateToDateTime(const char *valor)
{
    return sped::SPEDDateToDateTime(texto(valor));
}

void ddmmaaaaToSPEDDate(char **variavel)
{
    if (!variavel)
        return;
    // A null text becomes blank and returns with the pointer untouched. A non-blank text that is
    // not a date is still replaced, by an empty one. The old pointer is overwritten without being
    // released here, so a caller that owns that buffer must keep its own copy of the pointer.
    const std::string_view atual = texto(*variavel);
    if (sped::EmBranco(atual))
        return;
    *variavel = sped::NovoTexto(sped::ddmmaaaaToSPEDDate(atual));
}

char *RemoveAlfaInvalid(const char *valor)
{
    // The result is a separate text from NovoTexto; the input is left unchanged.
    return sped::NovoTexto(sped::RemoveAlfaInvalid(texto(valor)));
}

char *RemoveNumInvalid(const char *valor)
{
    return sped::NovoTexto(sped::RemoveNumInvalid(texto(valor)));
}

} // extern "C"
