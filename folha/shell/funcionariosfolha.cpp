// Percursos dos conjuntos da folha.
#include "folha/shell/funcionariosfolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/regras/calendario.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"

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

// O histórico do fim para o começo: o primeiro salário com data e diferente de zero
// que `aceita` a data. O percurso vai sempre até a primeira linha.
platform::Result<Currency> ultimoSalario(Dataset &historico, const std::function<bool(const QDate &)> &aceita)
{
    Currency achado;
    bool temAchado = false;
    if (!historico.isActive() || historico.isEmpty())
        return achado;
    if (platform::Status s = historico.last(); !s)
        return s.error();
    while (true) {
        const QDate data = dataDe(historico, folha::campos::Data);
        const Currency salario = historico.field(folha::campos::SalarioBase).asCurrency();
        if (!temAchado && data.isValid() && salario != Currency() && aceita(data)) {
            achado = salario;
            temAchado = true;
        }
        if (historico.bof())
            break;
        if (platform::Status s = historico.prior(); !s)
            return s.error();
        if (historico.bof())
            break;
    }
    return achado;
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

platform::Status CancelarFiltroFuncionarios(Dataset &func)
{
    if (platform::Status s = func.setFiltered(false); !s)
        return s;
    return func.setFilter(QString());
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
    const auto r = ultimoSalario(historico, [](const QDate &) { return true; });
    if (!r)
        return r;
    if (*r != Currency())
        return r;
    return func.field(folha::campos::Salario_Base).asCurrency();
}

platform::Result<Currency> SalarioBaseCompetencia(Dataset &historico, Dataset &func, const QString &competencia)
{
    const QDate fim = QDate::fromString(DataUltimoDiaMes(competencia), QStringLiteral("dd/MM/yyyy"));
    const auto r = ultimoSalario(historico, [&fim](const QDate &d) { return !fim.isValid() || d <= fim; });
    if (!r)
        return r;
    if (*r != Currency())
        return r;
    return SalarioBaseUltimo(historico, func);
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
