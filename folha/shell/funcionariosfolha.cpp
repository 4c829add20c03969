// Percursos dos conjuntos da folha.
#include "folha/shell/funcionariosfolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/regras/calendario.h"
#include "folha/calculo/salariohistorico.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/shell/competencia.h"
#include "platform/db/collation.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace folha::shell {

namespace {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::text::Currency;

QDate dataDe(Dataset &d, const QString &campo)
{
    const platform::db::Field &f = d.field(campo);
    return f.isNull() ? QDate() : f.asDate();
}

platform::Status editar(Dataset &d)
{
    if (d.state() == DatasetState::Browse)
        return d.edit();
    return {};
}

platform::Status gravar(Dataset &d)
{
    if (d.state() == DatasetState::Edit || d.state() == DatasetState::Insert)
        return d.post();
    return {};
}

bool verdadeiro(Dataset &d, const QString &campo)
{
    const platform::db::Field &f = d.field(campo);
    if (f.isNull())
        return false;
    const QString t = f.asString().trimmed();
    return f.asBool() || t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == u"S";
}

// As linhas do histórico (data e salário-base), lidas do fim para o começo e
// devolvidas na ordem do histórico. O percurso vai sempre até a primeira linha.
platform::Result<std::vector<calculo::LinhaHistoricoSalario>> linhasDoHistorico(Dataset &historico)
{
    std::vector<calculo::LinhaHistoricoSalario> linhas;
    if (!historico.isActive() || historico.isEmpty())
        return linhas;
    if (platform::Status s = historico.last(); !s)
        return s.error();
    while (true) {
        linhas.push_back({dataDe(historico, folha::campos::Data), historico.field(folha::campos::SalarioBase).asCurrency()});
        if (historico.bof())
            break;
        if (platform::Status s = historico.prior(); !s)
            return s.error();
        if (historico.bof())
            break;
    }
    std::reverse(linhas.begin(), linhas.end());
    return linhas;
}

} // namespace

platform::Status FiltrarFuncionariosParaCompetencia(Dataset &func, const QString &competencia)
{
    if (platform::Status s = func.setFiltered(false); !s)
        return s;
    if (platform::Status s = func.setFilter(FiltroFuncionariosCompetencia(competencia)); !s)
        return s;
    return func.setFiltered(true);
}

platform::Status TirarFiltroFuncionarios(Dataset &func)
{
    if (platform::Status s = func.setFiltered(false); !s)
        return s;
    return func.setFilter(QString());
}

platform::Status CancelarFiltroFuncionarios(Dataset &func)
{
    if (platform::Status s = func.setFiltered(false); !s)
        return s;
    if (platform::Status s = func.setFilter(FiltroSituacoesFixas()); !s)
        return s;
    return func.setFiltered(true);
}

platform::Result<int> QtdeSalFamDependAtual(Dataset &dependentes, const QString &competencia)
{
    if (!dependentes.isActive())
        if (platform::Status s = dependentes.open(); !s)
            return s.error();
    const QDate inicio = QDate::fromString(comum::DataPrimeiroDiaMes(competencia), QStringLiteral("dd/MM/yyyy"));
    int cotas = 0;
    if (platform::Status s = dependentes.first(); !s)
        return s.error();
    while (!dependentes.eof()) {
        const QDate nascimento = dataDe(dependentes, folha::campos::Data_de_nascimento);
        const bool idade = !nascimento.isValid() || nascimento.daysTo(inicio) < 5110;
        if (verdadeiro(dependentes, folha::campos::Cota_SF) && verdadeiro(dependentes, folha::campos::Situacao) && idade)
            ++cotas;
        if (platform::Status s = dependentes.next(); !s)
            return s.error();
    }
    return cotas;
}

platform::Result<Currency> SalarioBaseUltimo(Dataset &historico, Dataset &func)
{
    const auto linhas = linhasDoHistorico(historico);
    if (!linhas)
        return linhas.error();
    return calculo::SalarioBaseNaData(*linhas, func.field(folha::campos::Salario_Base).asCurrency(), QDate());
}

platform::Result<Currency> SalarioBaseNaData(Dataset &historico, Dataset &func, const QDate &ate)
{
    const auto linhas = linhasDoHistorico(historico);
    if (!linhas)
        return linhas.error();
    return calculo::SalarioBaseNaData(*linhas, func.field(folha::campos::Salario_Base).asCurrency(), ate);
}

platform::Result<Currency> SalarioBaseCompetencia(Dataset &historico, Dataset &func, const QString &competencia)
{
    const QDate fim = QDate::fromString(DataUltimoDiaMes(competencia), QStringLiteral("dd/MM/yyyy"));
    const auto linhas = linhasDoHistorico(historico);
    if (!linhas)
        return linhas.error();
    return calculo::SalarioBaseNaData(*linhas, func.field(folha::campos::Salario_Base).asCurrency(),
                                      fim.isValid() ? fim : QDate());
}

platform::Result<QHash<QString, Currency>> SalariosBaseCompetencia(platform::db::Table &historico, Dataset &func,
                                                                  const QString &competencia)
{
    namespace cf = folha::campos;
    const QString indice = QStringLiteral("INDEX_DATA");
    if (!historico.isActive() || !func.isActive() || historico.masterSource() != &func
        || historico.indexName().compare(indice, Qt::CaseInsensitive) != 0 || historico.isFiltered()
        || historico.state() != DatasetState::Browse)
        return platform::makeError(QStringLiteral("Histórico de salários fora da ligação ao cadastro."));
    const QDate fim = QDate::fromString(DataUltimoDiaMes(competencia), QStringLiteral("dd/MM/yyyy"));

    // A ligação compara a empresa e o funcionário sem caixa nem acento: a chave de
    // cada histórico é a das duas formas dobradas.
    const auto chave = [](const QString &empresa, const QString &funcionario) {
        return platform::db::foldPtBr(empresa) + QChar(0) + platform::db::foldPtBr(funcionario);
    };

    // O cadastro: a primeira linha de cada código, como a busca por ele acha.
    struct DoCadastro {
        QString chave;
        Currency salario;
    };
    QHash<QString, DoCadastro> cadastro;
    QStringList empresas;
    QSet<QString> empresasDobradas;
    {
        const platform::db::Bookmark marca = func.bookmark();
        platform::Status erro;
        for (platform::Status s = func.first();; s = func.next()) {
            if (!s) {
                erro = s;
                break;
            }
            if (func.eof() || func.isEmpty())
                break;
            const platform::db::Field &empresa = func.field(cf::Codigo_da_empresa);
            const platform::db::Field &codigo = func.field(cf::Codigo_do_funcionario);
            if (codigo.isNull() || codigo.storedValue().toString().isEmpty())
                continue;  // a busca por um código nunca chega a ela
            const QString textoEmpresa = empresa.isNull() ? QString() : empresa.storedValue().toString();
            if (textoEmpresa.isEmpty()) {
                erro = platform::makeError(QStringLiteral("Funcionário sem código de empresa."));
                break;
            }
            const QString textoCodigo = codigo.storedValue().toString();
            if (cadastro.contains(textoCodigo))
                continue;
            cadastro.insert(textoCodigo, {chave(textoEmpresa, textoCodigo), func.field(cf::Salario_Base).asCurrency()});
            if (!empresasDobradas.contains(platform::db::foldPtBr(textoEmpresa))) {
                empresasDobradas.insert(platform::db::foldPtBr(textoEmpresa));
                empresas << textoEmpresa;
            }
        }
        if (marca.isValid())
            if (platform::Status s = func.gotoBookmark(marca); !s && erro)
                erro = s;
        if (!erro)
            return erro.error();
    }

    // O histórico de cada empresa do cadastro, na ordem do índice (empresa, funcionário,
    // data), separado por funcionário.
    QHash<QString, std::vector<calculo::LinhaHistoricoSalario>> historicos;
    for (const QString &empresa : empresas) {
        platform::db::Table t(&historico.session());
        t.setDatabaseName(historico.databaseName());
        t.setTableName(historico.tableName());
        if (platform::Status s = t.setIndexName(indice); !s)
            return s.error();
        if (platform::Status s = t.open(); !s)
            return s.error();
        const auto &indices = t.definition().indexes;
        const auto ix = std::find_if(indices.begin(), indices.end(), [&indice](const platform::db::IndexDef &i) {
            return i.name.compare(indice, Qt::CaseInsensitive) == 0;
        });
        if (ix == indices.end() || !ix->caseInsensitive)
            return platform::makeError(QStringLiteral("Histórico de salários sem o índice por empresa e funcionário."));
        if (platform::Status s = t.setRange({empresa}, {empresa}); !s)
            return s.error();
        for (platform::Status s = t.first();; s = t.next()) {
            if (!s)
                return s.error();
            if (t.eof() || t.isEmpty())
                break;
            const platform::db::Field &e = t.field(cf::CodgEmpr);
            const platform::db::Field &f = t.field(cf::CodgFunc);
            if (e.isNull() || f.isNull())
                continue;  // a ligação com um código gravado não chega a ela
            historicos[chave(e.storedValue().toString(), f.storedValue().toString())].push_back(
                {dataDe(t, cf::Data), t.field(cf::SalarioBase).asCurrency()});
        }
    }

    static const std::vector<calculo::LinhaHistoricoSalario> semHistorico;
    QHash<QString, Currency> r;
    r.reserve(cadastro.size());
    for (auto it = cadastro.cbegin(); it != cadastro.cend(); ++it) {
        const auto h = historicos.constFind(it->chave);
        r.insert(it.key(), calculo::SalarioBaseNaData(h != historicos.cend() ? *h : semHistorico, it->salario,
                                                      fim.isValid() ? fim : QDate()));
    }
    return r;
}

QString MensagemAfastamentoSemInicio(const QString &nome)
{
    return QStringLiteral("Data do afastamento não informada.\rFuncionário: ") + nome;
}

platform::Status AtualizarMovimentacaoFuncionario(Dataset &afastamentos, Dataset &func, const QString &competencia,
                                                  common::Interacao &ui)
{
    namespace cf = folha::campos;
    const QString destinos[] = {cf::Afastamento_de.texto(), cf::Afastamento_a.texto(), cf::Salario_maternidade_de.texto(),
                                cf::Salario_maternidade_a.texto(), cf::CodMovFgts.texto(), cf::IndicativoRecFgts.texto()};
    // Sem afastamento que cruze a competência, os campos ficam vazios.
    QVariant valores[std::size(destinos)];
    if (afastamentos.isActive() && !afastamentos.isEmpty()) {
        // As linhas lidas uma vez; vale a última que cruza a competência.
        std::vector<Afastamento> linhas;
        std::vector<platform::db::Bookmark> marcas;
        if (platform::Status s = afastamentos.first(); !s)
            return s;
        while (!afastamentos.eof()) {
            Afastamento a{dataDe(afastamentos, cf::AfastamentoDe), dataDe(afastamentos, cf::AfastamentoA),
                          dataDe(afastamentos, cf::SalarioMaternidadeDe), dataDe(afastamentos, cf::SalarioMaternidadeA)};
            if (a.maternidadeA.isValid() && !a.maternidadeDe.isValid())
                ui.informar(MensagemAfastamentoSemInicio(func.field(cf::Nome).asString()));
            linhas.push_back(a);
            marcas.push_back(afastamentos.bookmark());
            if (platform::Status s = afastamentos.next(); !s)
                return s;
        }
        if (const auto escolhido = EscolherAfastamento(linhas, competencia)) {
            if (platform::Status s = afastamentos.gotoBookmark(marcas[*escolhido]); !s)
                return s;
            const QDate demissao = dataDe(func, cf::Data_de_demissao);
            valores[0] = afastamentos.field(cf::AfastamentoDe).value();
            valores[1] = demissao.isValid() ? QVariant(demissao) : afastamentos.field(cf::AfastamentoA).value();
            valores[2] = afastamentos.field(cf::SalarioMaternidadeDe).value();
            valores[3] = afastamentos.field(cf::SalarioMaternidadeA).value();
            valores[4] = afastamentos.field(cf::CodMovFgts).value();
            valores[5] = afastamentos.field(cf::IndicativoRecFgts).value();
        }
    }
    // O cadastro só é gravado quando algum valor muda (uma edição já aberta é gravada
    // como antes). Um campo a limpar não muda quando já está vazio ou quando guarda o
    // que a gravação do cadastro põe num campo vazio (o lógico vazio vira verdadeiro).
    bool muda = func.state() != DatasetState::Browse;
    for (std::size_t i = 0; i < std::size(destinos) && !muda; ++i) {
        const platform::db::Field &f = func.field(destinos[i]);
        if (valores[i].isNull()) {
            if (f.isNull())
                continue;
            const QVariant vazio = folha::dados::ValorDoCampoVazio(f.kind());
            const auto guardado = vazio.isValid() ? platform::db::toStorage(f.definition(), vazio) : std::nullopt;
            muda = !guardado || *guardado != f.storedValue();
            continue;
        }
        const auto guardado = platform::db::toStorage(f.definition(), valores[i]);
        muda = !guardado || f.isNull() || *guardado != f.storedValue();
    }
    if (!muda)
        return {};
    if (platform::Status s = editar(func); !s)
        return s;
    for (std::size_t i = 0; i < std::size(destinos); ++i) {
        if (valores[i].isNull())
            func.field(destinos[i]).clear();
        else
            func.field(destinos[i]).setValue(valores[i]);
    }
    return gravar(func);
}

platform::Status ConverteString(Dataset &dados, const QString &campo, int linhas, comum::OpcaoConversao opcao)
{
    if (!dados.isActive() || dados.isEmpty() || linhas == 0)
        return platform::ui::silentAbort();
    for (int i = 0; i < linhas && !dados.eof(); ++i) {
        const QString antes = dados.field(campo).asString();
        const QString depois = comum::ConverteTexto(antes, opcao);
        if (depois != antes) {
            if (platform::Status s = editar(dados); !s)
                return s;
            dados.field(campo).setAsString(depois);
            if (platform::Status s = gravar(dados); !s)
                return s;
        }
        if (platform::Status s = dados.next(); !s)
            return s;
    }
    return {};
}

platform::Status ExcluirRegistrosRepetidos(Dataset &dados, const QString &campo)
{
    if (!dados.isActive() || dados.isEmpty())
        return {};
    if (platform::Status s = dados.first(); !s)
        return s;
    QString guardado = dados.field(campo).asString();
    if (platform::Status s = dados.next(); !s)
        return s;
    while (!dados.eof()) {
        const QString texto = dados.field(campo).asString();
        if (texto != guardado) {
            guardado = texto;
            if (platform::Status s = dados.next(); !s)
                return s;
            continue;
        }
        if (platform::Status s = dados.deleteRecord(); !s)
            return s;
    }
    return {};
}

platform::Result<QHash<QString, QString>> RazoesSociaisEmpresas(platform::db::Session &sessao,
                                                                const QString &pastaDados)
{
    namespace cf = folha::campos;
    platform::db::Table empresas(&sessao);
    empresas.setDatabaseName(pastaDados);
    empresas.setTableName(QStringLiteral("EMPRESAS.DB"));
    if (platform::Status s = empresas.open(); !s)
        return s.error();
    QHash<QString, QString> razoes;
    for (platform::Status s = empresas.first(); s && !empresas.eof(); s = empresas.next())
        razoes.insert(empresas.field(cf::Codigo).asString().trimmed(), empresas.field(cf::Razao_Social).asString());
    return razoes;
}

} // namespace folha::shell
