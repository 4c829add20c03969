// O catálogo da folha: cada tabela é coerente (conferida uma a uma, com o nome da
// tabela no teste), as constantes dos nomes de campo não colidem, os registros dos
// arquivos do governo têm o comprimento do leiaute, as tabelas declaradas com o
// mesmo leiaute são iguais, e as tabelas de que dependem os arquivos gravados
// (empresas, funcionários, itens de cada empresa) e as que o programa fiscal abre
// têm os campos, as chaves e os índices de sempre.
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/conferenciacatalogo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using common::tabelas::DefCampo;
using common::tabelas::DefTabela;
using common::tabelas::EscopoTabela;
using common::tabelas::MarcaTabela;
using common::tabelas::TipoCampo;
using folha::tabelas::CarregarEstruturaFolha;
using folha::tabelas::CatalogoFolha;

namespace {

const DefCampo *CampoDaTabelaFolha(const DefTabela &t, std::string_view nome)
{
    for (const auto &c : t.listaCampos())
        if (nome == c.nome)
            return &c;
    return nullptr;
}

std::string NomeDeTesteDaTabelaFolha(const DefTabela &t)
{
    std::string nome = t.nome;
    nome.resize(nome.size() - 3); // sem ".DB"
    return nome;
}

std::set<std::string> TabelasFolhaComMarca(MarcaTabela marca)
{
    std::set<std::string> nomes;
    for (const auto &t : CatalogoFolha())
        if (t.tem(marca))
            nomes.insert(t.nome);
    return nomes;
}

// --- Cada tabela, conferida sozinha: a falha diz a tabela e o campo ou índice. ---

class TabelaDaFolha : public testing::TestWithParam<std::size_t> {
protected:
    const DefTabela &tabela() const { return CatalogoFolha()[GetParam()]; }
};

TEST_P(TabelaDaFolha, EstruturaCoerente)
{
    // Campos únicos, textos com tamanho, chave nos primeiros campos, índices com
    // nomes únicos e só com campos da tabela.
    EXPECT_THAT(common::tabelas::ConferirCatalogo({&tabela(), 1}), testing::IsEmpty());
}

TEST_P(TabelaDaFolha, AutoIncrementoUnicoEDentroDaChave)
{
    const DefTabela &t = tabela();
    std::string chave;
    for (const auto &ix : t.listaIndices())
        if (ix.primario())
            chave = std::string(";") + ix.campos + ";";
    int autoIncrementos = 0;
    for (const auto &c : t.listaCampos()) {
        if (c.tipo != TipoCampo::AutoIncremento)
            continue;
        ++autoIncrementos;
        EXPECT_NE(chave.find(std::string(";") + c.nome + ";"), std::string::npos)
            << t.nome << ": o autoincremento \"" << c.nome << "\" fora da chave primária";
    }
    EXPECT_LE(autoIncrementos, 1) << t.nome << ": mais de um autoincremento";
}

TEST_P(TabelaDaFolha, MarcasCabemNoEscopo)
{
    const DefTabela &t = tabela();
    const bool marcada = t.tem(common::tabelas::AbertaPeloFiscal) || t.tem(common::tabelas::PastaFixa)
                         || t.tem(common::tabelas::ForaDaVerificacao);
    if (marcada) {
        EXPECT_EQ(t.escopo, EscopoTabela::Sistema) << t.nome << ": marca numa tabela fora da pasta de dados";
    }
    EXPECT_FALSE(t.tem(common::tabelas::PastaFixa) && t.tem(common::tabelas::ForaDaVerificacao)) << t.nome;
}

INSTANTIATE_TEST_SUITE_P(Catalogo, TabelaDaFolha, testing::Range<std::size_t>(0, CatalogoFolha().size()),
                         [](const auto &info) { return NomeDeTesteDaTabelaFolha(CatalogoFolha()[info.param]); });

// --- O catálogo inteiro. ---

TEST(CatalogoFolha, NomesDeTabelaUnicosENaFormaDoArquivo)
{
    std::set<std::string> vistos;
    for (const auto &t : CatalogoFolha()) {
        const std::string nome = t.nome;
        EXPECT_TRUE(vistos.insert(nome).second) << nome << " declarada duas vezes";
        const bool forma = nome.size() > 3 && nome.ends_with(".DB")
                           && std::all_of(nome.begin(), nome.end() - 3, [](unsigned char c) {
                                  return std::isupper(c) || std::isdigit(c) || c == '_';
                              });
        EXPECT_TRUE(forma) << nome << ": nome fora da forma MAIÚSCULAS.DB";
    }
}

TEST(CatalogoFolha, TabelasForaDaVerificacaoNoFim)
{
    // A verificação percorre o catálogo na ordem; as que ela não cria vêm depois.
    bool fora = false;
    for (const auto &t : CatalogoFolha()) {
        if (t.tem(common::tabelas::ForaDaVerificacao))
            fora = true;
        else
            EXPECT_FALSE(fora) << t.nome << " vem depois de uma tabela fora da verificação";
    }
}

TEST(CatalogoFolha, ConstantesDosNomesDeCampoSemColisao)
{
    std::set<std::string> nomesDeclarados;
    for (const auto &t : CatalogoFolha())
        for (const auto &c : t.listaCampos())
            nomesDeclarados.insert(c.nome);

    std::map<std::string, std::string> donoDoIdentificador;
    std::set<std::string> nomesComConstante;
    for (const auto &[identificador, nome] : folha::tabelas::IdentificadoresCamposFolha()) {
        const std::string id = identificador;
        const bool valido = !id.empty() && !std::isdigit(static_cast<unsigned char>(id[0]))
                            && std::all_of(id.begin(), id.end(), [](unsigned char c) {
                                   return std::isalnum(c) || c == '_';
                               });
        EXPECT_TRUE(valido) << "\"" << nome << "\" -> " << id << " não é identificador C++";
        const auto [onde, novo] = donoDoIdentificador.emplace(id, nome);
        EXPECT_TRUE(novo) << "\"" << onde->second << "\" e \"" << nome << "\" dão o mesmo identificador " << id;
        EXPECT_TRUE(nomesComConstante.insert(nome).second) << "\"" << nome << "\" com duas constantes";
        EXPECT_TRUE(nomesDeclarados.contains(nome)) << "constante " << id << " de um campo que nenhuma tabela declara";
    }
    for (const auto &nome : nomesDeclarados)
        EXPECT_TRUE(nomesComConstante.contains(nome)) << "campo \"" << nome << "\" sem constante";
}

TEST(CatalogoFolha, ConstantesComAcentoESinais)
{
    std::map<std::string, std::string> porNome;
    for (const auto &[identificador, nome] : folha::tabelas::IdentificadoresCamposFolha())
        porNome.emplace(nome, identificador);
    EXPECT_EQ(porNome["Código da empresa"], "Codigo_da_empresa");
    EXPECT_EQ(porNome["Codigo da empresa"], "Codigo_da_empresa_SemAcento");
    EXPECT_EQ(porNome["1º dia do mês"], "C1o_dia_do_mes");
    EXPECT_EQ(porNome["Juros Multa"], "Juros_Multa");
    EXPECT_EQ(porNome["Juros/Multa"], "Juros_Multa_Barra");
}

// --- Registros dos arquivos do governo: os campos depois da chave, preenchidos com
// brancos até o tamanho, formam a linha do arquivo. ---

struct CasoRegistroFolha {
    const char *prefixo;
    common::tabelas::GrupoTabela grupo;
    int comprimento;
};

class RegistroDoArquivo : public testing::TestWithParam<CasoRegistroFolha> {};

TEST_P(RegistroDoArquivo, CamposDepoisDaChaveFormamALinha)
{
    const auto &caso = GetParam();
    int tabelas = 0;
    for (const auto &t : CatalogoFolha()) {
        const std::string nome = t.nome;
        // GRFC_R41..45 ficam de fora: nenhuma operação as grava.
        if (t.grupo != caso.grupo || !nome.starts_with(caso.prefixo) || t.tem(common::tabelas::ForaDaVerificacao))
            continue;
        ++tabelas;
        const auto campos = t.listaCampos();
        ASSERT_FALSE(campos.empty());
        EXPECT_EQ(campos[0].tipo, TipoCampo::AutoIncremento) << nome;
        int soma = 0;
        for (const auto &c : campos.subspan(1)) {
            EXPECT_EQ(c.tipo, TipoCampo::Texto) << nome << ": \"" << c.nome << "\" não é texto";
            soma += c.tamanho;
        }
        // O registro 12 da SEFIP traz um campo a mais que a linha (375): a
        // exportação o acerta ao gravar.
        const int esperado = nome == "SEFIP12.DB" ? caso.comprimento + 15 : caso.comprimento;
        EXPECT_EQ(soma, esperado) << nome;
    }
    EXPECT_GT(tabelas, 0) << caso.prefixo;
}

const CasoRegistroFolha kRegistrosFolha[] = {
    {"SEFIP", common::tabelas::GrupoTabela::SefipCaged, 360},
    {"CAGED", common::tabelas::GrupoTabela::SefipCaged, 150},
    {"RAIS", common::tabelas::GrupoTabela::RaisGrrf, 550},
    {"GRFC_R", common::tabelas::GrupoTabela::RaisGrrf, 360},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, RegistroDoArquivo, testing::ValuesIn(kRegistrosFolha),
                         [](const auto &info) { return std::string(info.param.prefixo); });

// --- Tabelas declaradas com o mesmo leiaute de outra. ---

struct CasoMesmoLeiaute {
    const char *tabela;
    const char *modelo;
};

class MesmoLeiaute : public testing::TestWithParam<CasoMesmoLeiaute> {};

TEST_P(MesmoLeiaute, CamposEIndicesIguais)
{
    const auto &caso = GetParam();
    const DefTabela *t = CarregarEstruturaFolha(caso.tabela);
    const DefTabela *m = CarregarEstruturaFolha(caso.modelo);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(t->listaCampos().size(), m->listaCampos().size()) << caso.tabela << " e " << caso.modelo;
    for (std::size_t i = 0; i < t->listaCampos().size(); ++i) {
        const DefCampo &a = t->listaCampos()[i];
        const DefCampo &b = m->listaCampos()[i];
        EXPECT_TRUE(std::string_view(a.nome) == b.nome && a.tipo == b.tipo && a.tamanho == b.tamanho)
            << caso.tabela << " campo " << i + 1 << " \"" << a.nome << "\" (tipo " << static_cast<int>(a.tipo)
            << ", tamanho " << a.tamanho << ") difere de \"" << b.nome << "\" (tipo " << static_cast<int>(b.tipo)
            << ", tamanho " << b.tamanho << ") de " << caso.modelo;
    }
    std::set<std::pair<std::string, std::string>> ia, ib;
    for (const auto &ix : t->listaIndices())
        ia.emplace(ix.nome, ix.campos);
    for (const auto &ix : m->listaIndices())
        ib.emplace(ix.nome, ix.campos);
    EXPECT_EQ(ia, ib) << caso.tabela << " e " << caso.modelo;
}

const CasoMesmoLeiaute kMesmoLeiaute[] = {
    {"PAGD.DB", "PAGA.DB"},    {"PGD2.DB", "PAGA.DB"},       {"PAGR.DB", "PAGA.DB"},
    {"PGF2.DB", "PAGF.DB"},    {"HOLIMPR.DB", "HOLLERI.DB"}, {"NACIONAL.DB", "NACION.DB"},
    {"GRFC_R44.DB", "GRFC_R43.DB"}, {"GRFC_R45.DB", "GRFC_R43.DB"},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, MesmoLeiaute, testing::ValuesIn(kMesmoLeiaute), [](const auto &info) {
    std::string nome = std::string(info.param.tabela) + "_" + info.param.modelo;
    std::replace(nome.begin(), nome.end(), '.', '_');
    return nome;
});

// --- Campos de que os arquivos gravados dependem. ---

struct CasoCampo {
    const char *rotulo;
    const char *tabela;
    const char *campo;
    TipoCampo tipo;
    int tamanho;
};

class CampoDaFolha : public testing::TestWithParam<CasoCampo> {};

TEST_P(CampoDaFolha, TemTipoETamanhoDeclarados)
{
    const auto &caso = GetParam();
    const DefTabela *t = CarregarEstruturaFolha(caso.tabela);
    ASSERT_NE(t, nullptr);
    const auto *c = CampoDaTabelaFolha(*t, caso.campo);
    ASSERT_NE(c, nullptr) << caso.campo;
    EXPECT_EQ(c->tipo, caso.tipo);
    EXPECT_EQ(c->tamanho, caso.tamanho);
}

const CasoCampo kCampos[] = {
    {"CodigoDaEmpresa", "EMPRESAS.DB", "Código", TipoCampo::Texto, 4},
    {"RazaoSocial", "EMPRESAS.DB", "Razão Social", TipoCampo::Texto, 35},
    {"CorreioAlargado", "EMPRESAS.DB", "Correio Eletrônico", TipoCampo::Texto, 250},
    {"TelefoneAlargado", "EMPRESAS.DB", "Telefone", TipoCampo::Texto, 20},
    {"CelularAlargado", "EMPRESAS.DB", "Celular", TipoCampo::Texto, 20},
    {"CapitalEmReais", "EMPRESAS.DB", "Capital Nominal", TipoCampo::Moeda, 0},
    {"CampoAcrescidoNoFim", "EMPRESAS.DB", "EmpresaInativa", TipoCampo::Texto, 1},
    {"CodigoMunicipio", "MUNIC.DB", "CoMunicipio", TipoCampo::Texto, 7},
    {"NomeMunicipio", "MUNIC.DB", "NoMunicipio", TipoCampo::Texto, 40},
    {"TextoDoMenu", "RLTRTXT.DB", "Texto3", TipoCampo::Texto, 200},
    {"EmpresaDoFuncionario", "FUNC.DB", "Código da empresa", TipoCampo::Texto, 4},
    {"CodigoDoFuncionario", "FUNC.DB", "Código do funcionário", TipoCampo::Texto, 4},
    {"FotoDoFuncionario", "FUNC.DB", "Foto", TipoCampo::Grafico, 1},
    {"FichaAcrescidaNoFim", "FUNC.DB", "CodgFichaFunc", TipoCampo::Texto, 4},
    {"CompetenciaDoItem", "PAGA.DB", "Competencia", TipoCampo::Texto, 6},
    {"FuncionarioDoItem", "PAGA.DB", "Codigo do funcionario", TipoCampo::Texto, 4},
    {"ObservacaoDasFerias", "PAGF.DB", "Obsv", TipoCampo::Texto, 150},
    {"ObservacaoDaRescisao", "RESC.DB", "Obsv", TipoCampo::Texto, 250},
    {"DicasDasVerbas", "SETUP.DB", "Dicas p/ verbas", TipoCampo::Memo, 240},
    {"PrimeiroDiaDaTabela", "INSS.DB", "1º dia do mês", TipoCampo::Data, 0},
    {"ValorBrutoDoProLabore", "FOLHPROL.DB", "Valor Bruto", TipoCampo::Moeda, 0},
    {"CaixaEntradaOuSaida", "CAIX.DB", "Entrada/Saída", TipoCampo::Texto, 1},
    {"CaixaValorDaSaida", "CAIX.DB", "Saída", TipoCampo::Moeda, 0},
    {"CaixaContaDoDiario", "CAIX.DB", "Diário: Conta Debitada", TipoCampo::Texto, 15},
    {"CaixaHistoricoDoDiario", "CAIX.DB", "Diário: Conta Creditada", TipoCampo::Texto, 15},
    {"OrigemDaVerbaIntegrada", "ITGRCTBL.DB", "OrgmVerb", TipoCampo::Texto, 15},
    {"ValorDoLancamentoIntegrado", "ITGRCTBL.DB", "VlrLancto", TipoCampo::Moeda, 0},
    {"ContaDeProvisaoIntegrada", "ITGRCTBL.DB", "Prvs_CodCtaDebt", TipoCampo::Texto, 9},
    {"DataDePagamentoIntegrada", "ITGRCTBL.DB", "DtLanctoPgto", TipoCampo::Data, 0},
    {"ProventoOuDescontoIntegrado", "ITGRCTBL.DB", "ProventoOuDesconto", TipoCampo::Texto, 1},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, CampoDaFolha, testing::ValuesIn(kCampos),
                         [](const auto &info) { return std::string(info.param.rotulo); });

// --- Chaves e índices das tabelas de que os arquivos gravados dependem. ---

struct CasoChaveFolha {
    const char *tabela;
    EscopoTabela escopo;
    const char *chave;                  // campos da chave primária; vazio: sem chave
    std::vector<const char *> indices;  // "NOME=campo;campo", na ordem
};

class ChaveDaFolha : public testing::TestWithParam<CasoChaveFolha> {};

TEST_P(ChaveDaFolha, ChaveEIndicesDeclarados)
{
    const auto &caso = GetParam();
    const DefTabela *t = CarregarEstruturaFolha(caso.tabela);
    ASSERT_NE(t, nullptr) << caso.tabela;
    EXPECT_EQ(t->escopo, caso.escopo);
    std::string chave;
    std::vector<std::string> indices;
    for (const auto &ix : t->listaIndices()) {
        if (ix.primario())
            chave = ix.campos;
        else
            indices.push_back(std::string(ix.nome) + "=" + ix.campos);
    }
    EXPECT_EQ(chave, caso.chave);
    EXPECT_THAT(indices, testing::ElementsAreArray(caso.indices));
}

const CasoChaveFolha kChavesFolha[] = {
    {"EMPRESAS.DB", EscopoTabela::Sistema, "NUMEMPRESA",
     {"RAZAO SOCIAL INDEX=Razão Social", "CODIGO INDEX=Código"}},
    {"FUNC.DB", EscopoTabela::Sistema, "ID",
     {"CÓDIGO FUNCIONÁRIO INDEX=Código do funcionário", "CÓDIGO EMPRESA INDEX=Código da empresa",
      "NOME INDEX=Código da empresa;Nome"}},
    {"DEPEN.DB", EscopoTabela::Sistema, "ID", {"EMPRESA FUNC INDEX=Codigo da empresa;Codigo do funcionario"}},
    {"PONTO.DB", EscopoTabela::Sistema, "CodigoEmpresa;CodigoFuncionario;Competencia;CodigoEventoVerba", {}},
    {"CRPIRRF.DB", EscopoTabela::Sistema, "CodgEmpresa;NumrSqnc", {}},
    {"VERBAS.DB", EscopoTabela::Sistema, "ID", {"DESCRICAO INDEX=Descrição;Codigo", "CODIGO INDEX=Codigo"}},
    {"PAGA.DB", EscopoTabela::Empresa, "ID",
     {"COMP. COD. FUNC. INDEX=Competencia;Codigo do funcionario", "Codigo Funcionario=Codigo do funcionario"}},
    {"FECH.DB", EscopoTabela::Empresa, "ID",
     {"COMP. COD. FUNC. INDEX=Competencia;Codigo do funcionario", "Codigo funcionario=Codigo do funcionario"}},
    {"FUNV.DB", EscopoTabela::Empresa, "ID",
     {"CODIGO EMPRESA FUNC=Código da empresa;Código do funcionário;Código da verba",
      "FUNC. VERBA INDEX=Código do funcionário;Código da verba"}},
    {"MENUUSR1.DB", EscopoTabela::Sistema, "UsoVorn;OrdemMenu", {}},
    {"MUNIC.DB", EscopoTabela::Sistema, "CoMunicipio", {}},
    {"INFO1.DB", EscopoTabela::Instalacao, "", {}},
    {"CAIX.DB", EscopoTabela::Sistema, "ID",
     {"E/S INDEX=Entrada/Saída", "DATA INDEX=Data", "DATA E/S INDEX=Data;Entrada/Saída"}},
    {"ITGRCTBL.DB", EscopoTabela::Sistema, "", {"EMPR FUNC ORGM VERB INDEX=CodgEmpr;CodgFunc;OrgmVerb;CodgVerb"}},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, ChaveDaFolha, testing::ValuesIn(kChavesFolha),
                         [](const auto &info) { return NomeDeTesteDaTabelaFolha(*CarregarEstruturaFolha(info.param.tabela)); });

TEST(CatalogoFolha, EmpresasTemCamposNaOrdemEChaves)
{
    const DefTabela *t = CarregarEstruturaFolha("Empresas.db");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->escopo, EscopoTabela::Sistema);
    // 134 campos declarados e os três que a atualização de estrutura acrescenta.
    ASSERT_EQ(t->listaCampos().size(), 137u);
    EXPECT_STREQ(t->listaCampos()[0].nome, "NUMEMPRESA");
    EXPECT_STREQ(t->listaCampos()[136].nome, "EmpresaInativa");
    ASSERT_EQ(t->listaIndices().size(), 3u);
    EXPECT_TRUE(t->listaIndices()[0].primario());
    EXPECT_STREQ(t->listaIndices()[0].campos, "NUMEMPRESA");
    EXPECT_STREQ(t->listaIndices()[2].nome, "CODIGO INDEX");
    EXPECT_STREQ(t->listaIndices()[2].campos, "Código");
}

TEST(CatalogoFolha, EmpresasFuncionariosERescisaoTerminamNosCamposDaAtualizacao)
{
    // Os arquivos antigos ganham estes campos no fim ao abrir; os novos nascem com eles.
    const std::map<std::string, std::vector<std::string>> fins = {
        {"EMPRESAS.DB", {"ExportaDIRF", "Celular", "EmpresaInativa"}},
        {"FUNC.DB", {"CodgFichaFunc", "TipoDeficiencia"}},
        {"RESC.DB", {"Obsv"}},
    };
    for (const auto &[tabela, fim] : fins) {
        const DefTabela *t = CarregarEstruturaFolha(tabela);
        ASSERT_NE(t, nullptr) << tabela;
        const auto campos = t->listaCampos();
        ASSERT_GE(campos.size(), fim.size()) << tabela;
        std::vector<std::string> ultimos;
        for (std::size_t i = campos.size() - fim.size(); i < campos.size(); ++i)
            ultimos.push_back(campos[i].nome);
        EXPECT_EQ(ultimos, fim) << tabela;
    }
    EXPECT_STREQ(CarregarEstruturaFolha("EMPRESAS.DB")->listaCampos()[0].nome, "NUMEMPRESA");
}

TEST(CatalogoFolha, OndeFicamAsTabelas)
{
    std::set<std::string> empresa, instalacao;
    for (const auto &t : CatalogoFolha()) {
        if (t.escopo == EscopoTabela::Empresa)
            empresa.insert(t.nome);
        if (t.escopo == EscopoTabela::Instalacao)
            instalacao.insert(t.nome);
    }
    EXPECT_EQ(empresa, (std::set<std::string>{"ALOC.DB", "FECH.DB", "FERI.DB", "FUNV.DB", "PAGA.DB", "PAGC.DB",
                                              "PAGD.DB", "PAGF.DB", "PAGN.DB", "PAGQ.DB", "PAGR.DB", "PGD2.DB",
                                              "PGF2.DB", "PSAC.DB", "RESC.DB", "TOMA.DB"}));
    EXPECT_EQ(instalacao, (std::set<std::string>{"ARQUIVOS.DB", "IMPR.DB", "INFO1.DB", "INFO2.DB", "SETUP.DB"}));
    EXPECT_EQ(TabelasFolhaComMarca(common::tabelas::PastaFixa),
              (std::set<std::string>{"GRFC_R00.DB", "GRFC_R10.DB", "GRFC_R40.DB", "GRFC_R90.DB"}));
    EXPECT_EQ(TabelasFolhaComMarca(common::tabelas::ForaDaVerificacao),
              (std::set<std::string>{"NACIONAL.DB", "GRFC_R41.DB", "GRFC_R42.DB", "GRFC_R43.DB", "GRFC_R44.DB",
                                     "GRFC_R45.DB", "CAIX.DB", "HISTORIC.DB", "CONTACX.DB",
                                     "EMPRESA2.DB", "HISTCONT.DB", "CONT.DB"}));
}

TEST(CatalogoFolha, OFiscalAbreEmpresasMunicipiosListagemDeMenuEAFolhaDosSocios)
{
    // O fechamento mensal do fiscal soma o pró-labore e os autônomos da folha.
    EXPECT_EQ(TabelasFolhaComMarca(common::tabelas::AbertaPeloFiscal),
              (std::set<std::string>{"EMPRESAS.DB", "FOLHPROL.DB", "FOLHSERV.DB", "MUNIC.DB", "RLTRTXT.DB"}));
}

TEST(CatalogoFolha, NomesSemDistincaoDeCaixaENomesAusentes)
{
    EXPECT_EQ(CarregarEstruturaFolha("munic"), CarregarEstruturaFolha("MUNIC.DB"));
    EXPECT_EQ(CarregarEstruturaFolha("RltrTxt.db"), CarregarEstruturaFolha("RLTRTXT.DB"));
    EXPECT_EQ(CarregarEstruturaFolha("Func.db"), CarregarEstruturaFolha("FUNC.DB"));
    EXPECT_NE(CarregarEstruturaFolha("grfc_r40"), nullptr);
    EXPECT_EQ(CarregarEstruturaFolha("ENTR.DB"), nullptr);
    EXPECT_EQ(CarregarEstruturaFolha("PAGA0001.DB"), nullptr);
    EXPECT_EQ(CarregarEstruturaFolha(""), nullptr);
}

TEST(CatalogoFolha, EstruturaCoerente)
{
    EXPECT_THAT(common::tabelas::ConferirCatalogo(CatalogoFolha()), testing::IsEmpty());
}

} // namespace
