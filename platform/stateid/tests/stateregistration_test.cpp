// Registration check of the 27 states: published examples and numbers whose
// check digits were worked out by hand from each state's rule, each invalid row
// one digit or one length away from a valid one, so that a wrong weight, a wrong
// remainder rule or a missed length check shows up.
#include "platform/stateid/stateregistration.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

using platform::stateid::isValidRegistration;

struct Caso {
    std::string_view uf;
    std::string_view inscricao;
    std::string_view nome;
};

void PrintTo(const Caso &caso, std::ostream *os) { *os << caso.uf << " \"" << caso.inscricao << '"'; }

std::string nomeDoCaso(const testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); }

// Both entries must agree: the typed one and the one the participant register calls.
int veredito(const Caso &caso)
{
    const std::string inscricao(caso.inscricao);
    const std::string uf(caso.uf);
    const int resultado = ConsisteInscricaoEstadual(inscricao.c_str(), uf.c_str());
    EXPECT_EQ(resultado == 0, isValidRegistration(caso.inscricao, caso.uf));
    return resultado;
}

constexpr Caso kValidas[] = {
    {"AC", "01.004.823/001-12", "AC_exemplo_pontuado"},
    {"AC", "0100482300112", "AC_exemplo"},
    {"AL", "240000048", "AL_exemplo"},
    {"AP", "030123459", "AP_primeira_faixa"},
    {"AP", "030000020", "AP_primeira_faixa_resto_zero"},
    {"AP", "030170007", "AP_fim_da_primeira_faixa"},
    {"AP", "030170011", "AP_inicio_da_segunda_faixa"},
    {"AP", "030170020", "AP_segunda_faixa_digito_dez"},
    {"AP", "030170071", "AP_segunda_faixa_resto_zero"},
    {"AP", "030190231", "AP_terceira_faixa"},
    {"AP", "030190290", "AP_terceira_faixa_resto_zero"},
    {"AM", "999999990", "AM_exemplo"},
    {"BA", "12345663", "BA_oito_digitos_modulo_10"},
    {"BA", "123456-63", "BA_oito_digitos_pontuado"},
    {"BA", "61234557", "BA_oito_digitos_modulo_11"},
    {"BA", "71234500", "BA_oito_digitos_comeca_com_7"},
    {"BA", "91234518", "BA_oito_digitos_comeca_com_9"},
    {"BA", "100000306", "BA_nove_digitos_modulo_10"},
    {"BA", "071234500", "BA_nove_digitos_modulo_11"},
    {"BA", "191234580", "BA_nove_digitos_segundo_9"},
    {"CE", "060000015", "CE_exemplo"},
    {"DF", "0730000100109", "DF_exemplo"},
    {"ES", "999999990", "ES_exemplo"},
    {"GO", "109876547", "GO_exemplo"},
    {"GO", "101031051", "GO_resto_um_na_faixa"},
    {"GO", "101199971", "GO_resto_um_no_fim_da_faixa"},
    {"GO", "101200030", "GO_resto_um_fora_da_faixa"},
    {"GO", "110944020", "GO_excecao_digito_zero"},
    {"GO", "110944021", "GO_excecao_digito_um"},
    {"MA", "120000385", "MA_exemplo"},
    {"MT", "00130000019", "MT_onze_digitos"},
    {"MT", "130000019", "MT_completado_com_zeros"},
    {"MS", "283123451", "MS_exemplo"},
    {"MG", "062.307.904/0081", "MG_exemplo_pontuado"},
    {"MG", "0623079040405", "MG_primeiro_digito_zero"},
    {"PA", "159999995", "PA_exemplo"},
    {"PB", "060000015", "PB_exemplo"},
    {"PR", "1234567850", "PR_exemplo"},
    {"PE", "032141840", "PE_nove_digitos"},
    {"PE", "18.1.001.0000004-9", "PE_quatorze_digitos"},
    {"PE", "18100100000031", "PE_quatorze_digitos_resto_zero"},
    {"PI", "012345679", "PI_exemplo"},
    {"RJ", "99.999.99-3", "RJ_exemplo"},
    {"RN", "200400401", "RN_nove_digitos"},
    {"RN", "2000400400", "RN_dez_digitos"},
    {"RS", "224/3658792", "RS_exemplo"},
    {"RO", "0000000062521-3", "RO_quatorze_digitos"},
    {"RO", "00000000625281", "RO_quatorze_digitos_resto_zero"},
    {"RO", "101.62521-3", "RO_nove_digitos"},
    {"RR", "240066281", "RR_exemplo"},
    {"SC", "251.040.852", "SC_exemplo"},
    {"SP", "110.042.490.114", "SP_exemplo"},
    {"SP", "110042408010", "SP_segundo_digito_resto_dez"},
    {"SP", "P-01100424.3/002", "SP_produtor_rural"},
    {"SP", "p011004243002", "SP_produtor_rural_minusculo"},
    {"SE", "271234563", "SE_exemplo"},
    {"TO", "29.01.022783-6", "TO_onze_digitos"},
    {"TO", "29990227836", "TO_onze_digitos_tipo_99"},
    {"TO", "290227836", "TO_nove_digitos"},
};

constexpr Caso kInvalidas[] = {
    {"AC", "0100482300113", "AC_segundo_digito"},
    {"AC", "0100482300102", "AC_primeiro_digito"},
    {"AC", "010048230011", "AC_curto"},
    {"AL", "240000049", "AL_digito"},
    {"AL", "24000048", "AL_curto"},
    {"AP", "030123458", "AP_digito"},
    {"AP", "030170070", "AP_segunda_faixa_digito_da_primeira"},
    {"AP", "030170017", "AP_fim_da_primeira_faixa_digito"},
    {"AP", "030190291", "AP_terceira_faixa_digito_da_segunda"},
    {"AM", "999999991", "AM_digito"},
    {"BA", "12345673", "BA_oito_digitos_primeiro_digito"},
    {"BA", "12345664", "BA_oito_digitos_segundo_digito"},
    {"BA", "61234556", "BA_oito_digitos_modulo_11_digito"},
    {"BA", "91234519", "BA_oito_digitos_comeca_com_9_digito"},
    {"BA", "100000307", "BA_nove_digitos_digito"},
    {"BA", "071234510", "BA_nove_digitos_modulo_11_digito"},
    {"BA", "1000003060", "BA_dez_digitos"},
    {"CE", "060000016", "CE_digito"},
    {"CE", "0600000150", "CE_longo"},
    {"DF", "0730000100108", "DF_segundo_digito"},
    {"DF", "0730000100119", "DF_primeiro_digito"},
    {"ES", "999999991", "ES_digito"},
    {"GO", "109876548", "GO_digito"},
    {"GO", "101031050", "GO_resto_um_na_faixa_com_zero"},
    {"GO", "101199970", "GO_resto_um_no_fim_da_faixa_com_zero"},
    {"GO", "101200031", "GO_resto_um_fora_da_faixa_com_um"},
    {"GO", "110944022", "GO_excecao_outro_digito"},
    {"MA", "120000386", "MA_digito"},
    {"MT", "00130000018", "MT_digito"},
    {"MT", "000130000019", "MT_doze_digitos"},
    {"MS", "283123452", "MS_digito"},
    {"MG", "0623079040082", "MG_segundo_digito"},
    {"MG", "0623079040091", "MG_primeiro_digito"},
    {"MG", "062307904008", "MG_curto"},
    {"PA", "159999996", "PA_digito"},
    {"PB", "060000025", "PB_digito"},
    {"PR", "1234567851", "PR_segundo_digito"},
    {"PR", "1234567860", "PR_primeiro_digito"},
    {"PE", "032141841", "PE_nove_digitos_segundo_digito"},
    {"PE", "032141850", "PE_nove_digitos_primeiro_digito"},
    {"PE", "18100100000048", "PE_quatorze_digitos_digito"},
    {"PE", "1810010000004", "PE_treze_digitos"},
    {"PI", "012345678", "PI_digito"},
    {"RJ", "99999994", "RJ_digito"},
    {"RJ", "999999993", "RJ_nove_digitos"},
    {"RN", "200400402", "RN_nove_digitos_digito"},
    {"RN", "2000400401", "RN_dez_digitos_digito"},
    {"RS", "2243658793", "RS_digito"},
    {"RO", "00000000625214", "RO_quatorze_digitos_digito"},
    {"RO", "101625214", "RO_nove_digitos_digito"},
    {"RR", "240066282", "RR_digito"},
    {"SC", "251040853", "SC_digito"},
    {"SP", "110042490115", "SP_segundo_digito"},
    {"SP", "110042491114", "SP_primeiro_digito"},
    {"SP", "11004249011", "SP_curto"},
    {"SP", "P011004253002", "SP_produtor_rural_digito"},
    {"SP", "P01100424300", "SP_produtor_rural_curto"},
    {"SE", "271234564", "SE_digito"},
    {"TO", "29010227837", "TO_onze_digitos_digito"},
    {"TO", "29040227836", "TO_onze_digitos_tipo_de_empresa"},
    {"TO", "290227837", "TO_nove_digitos_digito"},
    {"TO", "2902278360", "TO_dez_digitos"},
};

// The check digit is right for the digits written, but the state never issues
// registrations with that prefix.
constexpr Caso kPrefixoErrado[] = {
    {"AC", "0200482300194", "AC_comeca_com_02"},
    {"AL", "250000040", "AL_comeca_com_25"},
    {"AP", "040123456", "AP_comeca_com_04"},
    {"DF", "0830000100172", "DF_comeca_com_08"},
    {"GO", "129876542", "GO_comeca_com_12"},
    {"MA", "130000388", "MA_comeca_com_13"},
    {"MS", "293123454", "MS_comeca_com_29"},
    {"PA", "169999998", "PA_comeca_com_16"},
    {"RN", "210400404", "RN_comeca_com_21"},
    {"RR", "250066283", "RR_comeca_com_25"},
};

// What the entry receives apart from the digits: state code spelling, blanks,
// letters, registrations of participants with none.
constexpr Caso kFormaValida[] = {
    {"sp", "110042490114", "uf_minuscula"},
    {"RS", " 2243658792 ", "brancos_nas_pontas"},
    {"RS", "224,365;879:2", "virgula_e_dois_pontos_removidos"},
    {"SP", "", "vazia"},
    {"MG", "ISENTO", "isento"},
    {"BA", "Isento", "isento_misturado"},
    {"EX", "", "exterior_vazia"},
    {"EX", "ISENTO", "exterior_isento"},
    {"SP", "./-", "so_pontuacao_vale_como_vazia"},
};

constexpr Caso kFormaInvalida[] = {
    {"XX", "110042490114", "uf_desconhecida"},
    {"", "110042490114", "uf_vazia"},
    {"", "", "uf_vazia_inscricao_vazia"},
    {"S", "110042490114", "uf_de_uma_letra"},
    {"SPX", "110042490114", "uf_de_tres_letras"},
    {"EX", "110042490114", "exterior_com_numero"},
    {"RJ", "110042490114", "numero_de_outro_estado"},
    {"BA", "123456A3", "letra_no_lugar_de_digito"},
    {"RS", "2243 658792", "branco_no_meio"},
    {"RJ", "P99999993", "produtor_rural_fora_de_sp"},
    {"SP", "P", "so_o_p"},
    {"SP", "0P11004243002", "p_fora_do_inicio"},
    {"MG", "ISENTA", "isento_mal_escrito"},
};

class InscricaoValida : public testing::TestWithParam<Caso> {};
TEST_P(InscricaoValida, Aceita) { EXPECT_EQ(veredito(GetParam()), 0); }
INSTANTIATE_TEST_SUITE_P(PorEstado, InscricaoValida, testing::ValuesIn(kValidas), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Forma, InscricaoValida, testing::ValuesIn(kFormaValida), nomeDoCaso);

class InscricaoInvalida : public testing::TestWithParam<Caso> {};
TEST_P(InscricaoInvalida, Recusa) { EXPECT_EQ(veredito(GetParam()), 1); }
INSTANTIATE_TEST_SUITE_P(PorEstado, InscricaoInvalida, testing::ValuesIn(kInvalidas), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(PrefixoErrado, InscricaoInvalida, testing::ValuesIn(kPrefixoErrado), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Forma, InscricaoInvalida, testing::ValuesIn(kFormaInvalida), nomeDoCaso);

TEST(ConsisteInscricaoEstadual, RecusaPonteiroNulo)
{
    EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, "SP"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual("110042490114", nullptr), 1);
}

} // namespace
