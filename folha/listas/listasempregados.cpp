// As listas de empregados por data de referência e o cadastro de funcionários.
#include "folha/listas/listasempregados.h"

#include "common/tabelas/camposfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <algorithm>
#include <memory>

namespace folha::listas {

namespace cf = folha::campos;
using namespace platform::report;

namespace {

QString dataTexto(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate dataDe(platform::db::Dataset &t, const common::tabelas::NomeCampo &campo)
{
    const platform::db::Field &f = t.field(campo);
    return f.isNull() ? QDate() : f.asDate();
}

bool mesmoMes(const QDate &d, const QDate &referencia) { return d.isValid() && d.month() == referencia.month(); }

/// As colunas próprias de cada lista depois de "Cód.", "Nome do funcionário" e "Admissão".
struct Coluna {
    const char16_t *titulo, *campo;
    double largura;
};

std::vector<Coluna> colunasFinais(ListaEmpregados lista)
{
    switch (lista) {
    case ListaEmpregados::FeriasVencidas:
        return {{u"Aquis. de", u"pade", 22}, {u"Aquis. a", u"paa", 22}, {u"Prazo até", u"pga", 22}};
    case ListaEmpregados::FimContratos:
    case ListaEmpregados::ComunicacaoExpiracao:
        return {{u"Fim do contrato", u"data", 25}, {u"Cargo", u"cargo", 41}};
    case ListaEmpregados::FimAvisoPrevio:
        return {{u"Fim do Aviso", u"data", 25}, {u"Cargo", u"cargo", 41}};
    case ListaEmpregados::Aniversariantes:
        return {{u"Data de Nasc.", u"data", 25}, {u"Cargo", u"cargo", 41}};
    }
    return {};
}

QString tituloRelatorio(ListaEmpregados lista)
{
    switch (lista) {
    case ListaEmpregados::FeriasVencidas:
        return QStringLiteral("Relatório de Férias Vencidas");
    case ListaEmpregados::FimContratos:
        return QStringLiteral("Relatório de Término de Contratos a Prazo");
    case ListaEmpregados::ComunicacaoExpiracao:
        return QStringLiteral("COMUNICAÇÃO INTERNA");
    case ListaEmpregados::FimAvisoPrevio:
        return QStringLiteral("Relatório de Término de Aviso Prévio");
    case ListaEmpregados::Aniversariantes:
        return QStringLiteral("Relatório de Aniversariantes");
    }
    return {};
}

std::unique_ptr<MemoryDataSource> dadosLinhas(const std::vector<LinhaLista> &linhas)
{
    auto dados = std::make_unique<MemoryDataSource>(QStringList{
        QStringLiteral("empresa"), QStringLiteral("razao"), QStringLiteral("codigo"), QStringLiteral("nome"),
        QStringLiteral("admissao"), QStringLiteral("cargo"), QStringLiteral("data"), QStringLiteral("pade"),
        QStringLiteral("paa"), QStringLiteral("pga")});
    for (const LinhaLista &l : linhas)
        dados->append({l.e.empresa, l.e.razaoSocial, l.e.codigo, l.e.nome, dataTexto(l.e.admissao), l.e.cargo,
                       dataTexto(l.data), dataTexto(l.pade), dataTexto(l.paa), dataTexto(l.pga)});
    return dados;
}

/// A comunicação interna de expiração do contrato de experiência, uma por página.
Document comunicacoesInternas(const std::vector<LinhaLista> &linhas, const EmpresaLista &empresa,
                              const QDateTime &agora)
{
    Report r;
    r.title = QStringLiteral("COMUNICAÇÃO INTERNA");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    auto dados = dadosLinhas(linhas);
    Band &det = r.detail();
    det.height = mm(150);
    det.forceNewPage = true;
    det.addBox(mmRect(0, 0, 190, 22));
    det.addLabel(mmRect(2, 1, 120, 7), QStringLiteral("COMUNICAÇÃO INTERNA")).font.setBold(true);
    det.addLabel(mmRect(2, 8, 140, 5), empresa.codigo + QStringLiteral(" - ") + empresa.razaoSocial);
    det.addLabel(mmRect(2, 14, 100, 5), QStringLiteral("CNPJ/MF: ") + empresa.cnpj);
    det.addSystem(mmRect(140, 8, 48, 5), SystemField::Date, QStringLiteral("Data: "), Align::Right);
    det.addSystem(mmRect(140, 14, 48, 5), SystemField::Time, QStringLiteral("Hora: "), Align::Right);
    det.addLabel(mmRect(0, 26, 10, 5), QStringLiteral("À"));
    det.addLabel(mmRect(10, 26, 100, 5), QStringLiteral("Administração"));
    det.addLabel(mmRect(0, 32, 20, 5), QStringLiteral("Assunto:"));
    det.addLabel(mmRect(20, 32, 170, 5),
                 QStringLiteral("Expiração de prazo de contrato de experiência à prazo determinado"));
    det.addLabel(mmRect(0, 40, 25, 5), QStringLiteral("Funcionário:"));
    det.addField(mmRect(25, 40, 12, 5), QStringLiteral("codigo"));
    det.addField(mmRect(37, 40, 100, 5), QStringLiteral("nome"));
    det.addLabel(mmRect(140, 40, 22, 5), QStringLiteral("Admissão"));
    det.addField(mmRect(162, 40, 28, 5), QStringLiteral("admissao"));
    det.addLabel(mmRect(0, 46, 25, 5), QStringLiteral("Função:"));
    det.addField(mmRect(25, 46, 80, 5), QStringLiteral("cargo"));
    det.addLabel(mmRect(110, 46, 45, 5), QStringLiteral("Término do contrato:"));
    det.addField(mmRect(155, 46, 35, 5), QStringLiteral("data"));
    const char16_t *texto[] = {
        u"                   Considerando que o funcionário acima descrito completará o prazo de experiência na data "
        u"indicada, e que,",
        u"após este período seu contrato passará a vigorar por prazo indeterminado, conf. disposição prevista na CLT, "
        u"solicitamos",
        u"de V.Sa. parecer sobre o resultado obtido com esta experiência para tomarmos as medidas cabíveis "
        u"antecipadamente."};
    for (int i = 0; i < 3; ++i) {
        Element &e = det.addLabel(mmRect(0, 55 + 5 * i, 190, 5), QString::fromUtf16(texto[i]));
        e.font.setPointSizeF(7.5);
    }
    det.addBox(mmRect(10, 75, 5, 5));
    det.addLabel(mmRect(17, 75, 40, 5), QStringLiteral("APROVADO"));
    det.addBox(mmRect(70, 75, 5, 5));
    det.addLabel(mmRect(77, 75, 40, 5), QStringLiteral("DISPENSADO"));
    det.addLine(mmRect(125, 80, 65, 0));
    det.addLabel(mmRect(125, 81, 65, 5), QStringLiteral("Visto do chefe da seção"), Align::Center);
    det.addLabel(mmRect(0, 88, 30, 5), QStringLiteral("Observações:"));
    det.addLine(mmRect(30, 93, 160, 0));
    det.addLine(mmRect(0, 100, 190, 0));
    const char16_t *assinaturas[] = {u"Depto. Pessoal", u"Administração", u"Supervisor"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * 64.0;
        det.addBox(mmRect(x, 108, 62, 30));
        det.addLabel(mmRect(x + 1, 109, 60, 5), QString::fromUtf16(assinaturas[i]), Align::Center);
        det.addLabel(mmRect(x + 1, 131, 60, 5), QStringLiteral("Em: ____/____/_____"), Align::Center);
    }
    r.data = dados.get();
    return r.run();
}

} // namespace

QString TituloLista(ListaEmpregados lista)
{
    switch (lista) {
    case ListaEmpregados::FeriasVencidas:
        return QStringLiteral("Férias Vencidas");
    case ListaEmpregados::FimContratos:
    case ListaEmpregados::ComunicacaoExpiracao:
        return QStringLiteral("Fim de Contratos");
    case ListaEmpregados::FimAvisoPrevio:
        return QStringLiteral("Fim de Aviso Prévio");
    case ListaEmpregados::Aniversariantes:
        return QStringLiteral("Aniversariantes");
    }
    return {};
}

QString MensagemListaVazia(ListaEmpregados lista, const QDate &referencia)
{
    QString inicio;
    switch (lista) {
    case ListaEmpregados::FeriasVencidas:
        inicio = QStringLiteral("Nenhum período aquisitivo completo até ");
        break;
    case ListaEmpregados::FimContratos:
    case ListaEmpregados::ComunicacaoExpiracao:
        inicio = QStringLiteral("Nenhum contrato com término no mês da data ");
        break;
    case ListaEmpregados::FimAvisoPrevio:
        inicio = QStringLiteral("Nenhum aviso prévio vencendo no mês da data ");
        break;
    case ListaEmpregados::Aniversariantes:
        inicio = QStringLiteral("Nenhum aniversariante no mês da data ");
        break;
    }
    return inicio + dataTexto(referencia);
}

QDate PeriodoAquisitivoAberto(const QDate &admissao, const std::vector<QDate> &paasRegistrados)
{
    if (!admissao.isValid())
        return {};
    QDate fim = admissao.addDays(364);
    for (const QDate &paa : paasRegistrados)
        if (paa.isValid() && paa >= fim)
            fim = paa.addDays(365);
    return fim;
}

std::vector<LinhaLista> SelecionarLista(ListaEmpregados lista, const std::vector<EmpregadoLista> &empregados,
                                        const QDate &referencia, const QHash<QString, std::vector<QDate>> &paas)
{
    std::vector<LinhaLista> r;
    for (const EmpregadoLista &e : empregados) {
        LinhaLista l{e, {}, {}, {}, {}};
        switch (lista) {
        case ListaEmpregados::FeriasVencidas: {
            if (e.situacao.trimmed() == u"02")
                continue;
            const QDate fim = PeriodoAquisitivoAberto(e.admissao, paas.value(e.codigo.trimmed()));
            if (!fim.isValid() || fim > referencia)
                continue;
            l.paa = fim;
            l.pade = fim.addDays(-364);
            l.pga = fim.addDays(365);
            break;
        }
        case ListaEmpregados::FimContratos:
        case ListaEmpregados::ComunicacaoExpiracao:
            if (!mesmoMes(e.fimContrato, referencia) || e.fimContrato.year() != referencia.year())
                continue;
            l.data = e.fimContrato;
            break;
        case ListaEmpregados::FimAvisoPrevio:
            if (!mesmoMes(e.fimAviso, referencia))
                continue;
            l.data = e.fimAviso;
            break;
        case ListaEmpregados::Aniversariantes:
            if (!mesmoMes(e.nascimento, referencia))
                continue;
            l.data = e.nascimento;
            break;
        }
        r.push_back(std::move(l));
    }
    return r;
}

platform::Result<std::vector<EmpregadoLista>> LerEmpregadosLista(platform::db::Dataset &func,
                                                                 const QString &razaoSocial)
{
    std::vector<EmpregadoLista> r;
    if (!func.isActive())
        return r;
    for (platform::Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s.error();
        EmpregadoLista e;
        e.empresa = func.field(cf::Codigo_da_empresa).asString().trimmed();
        e.razaoSocial = razaoSocial;
        e.codigo = func.field(cf::Codigo_do_funcionario).asString().trimmed();
        e.nome = func.field(cf::Nome).asString();
        e.setor = func.field(cf::Setor).asString();
        e.centroCusto = func.field(cf::Centro_Custo).asString();
        e.cargo = func.field(cf::Cargo).asString();
        e.situacao = func.field(cf::Situacao).asString().trimmed();
        e.admissao = dataDe(func, cf::Data_de_admissao);
        e.nascimento = dataDe(func, cf::Data_de_nascimento);
        e.fimContrato = dataDe(func, cf::Fim_de_contrato_a_prazo);
        e.fimAviso = dataDe(func, cf::Data_final_Aviso_Previo);
        r.push_back(std::move(e));
    }
    return r;
}

platform::Result<std::vector<EmpregadoLista>> LerEmpregadosTodasEmpresas(platform::db::Session &sessao,
                                                                         const QString &pastaDados)
{
    std::vector<std::pair<QString, QString>> empresas;
    {
        platform::db::Table e(&sessao);
        e.setDatabaseName(pastaDados);
        e.setTableName(QStringLiteral("EMPRESAS.DB"));
        if (platform::Status s = e.open(); !s)
            return s.error();
        for (platform::Status s = e.first(); s && !e.eof(); s = e.next())
            empresas.emplace_back(e.field(cf::Codigo).asString().trimmed(), e.field(cf::Razao_Social).asString());
    }
    platform::db::Table func(&sessao);
    func.setDatabaseName(pastaDados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    if (platform::Status s = func.open(); !s)
        return s.error();
    if (platform::Status s = func.setFilter(shell::FiltroSituacoesFixas()); !s)
        return s.error();
    if (platform::Status s = func.setFiltered(true); !s)
        return s.error();
    auto todos = LerEmpregadosLista(func, QString());
    if (!todos)
        return todos.error();
    std::vector<EmpregadoLista> r;
    for (const auto &[codigo, razao] : empresas)
        for (const EmpregadoLista &e : *todos)
            if (e.empresa == codigo) {
                r.push_back(e);
                r.back().razaoSocial = razao;
            }
    return r;
}

platform::Result<QHash<QString, std::vector<QDate>>> LerFeriasRegistradas(platform::db::Session &sessao,
                                                                          const QString &pasta,
                                                                          const QString &nomeTabela)
{
    platform::db::Table feri(&sessao);
    feri.setDatabaseName(pasta);
    feri.setTableName(nomeTabela);
    if (platform::Status s = feri.open(); !s)
        return s.error();
    QHash<QString, std::vector<QDate>> r;
    for (platform::Status s = feri.first(); s && !feri.eof(); s = feri.next())
        r[feri.field(cf::Codigo_do_Funcionario).asString().trimmed()].push_back(dataDe(feri, cf::PAA));
    return r;
}

Document RelatorioLista(ListaEmpregados lista, const std::vector<LinhaLista> &linhas, const EmpresaLista &empresa,
                        const QDate &referencia, const QDateTime &agora)
{
    if (lista == ListaEmpregados::ComunicacaoExpiracao)
        return comunicacoesInternas(linhas, empresa, agora);
    const bool contratos = lista == ListaEmpregados::FimContratos;
    Report r;
    r.title = tituloRelatorio(lista);
    r.setNow(agora);
    r.page.paper = Paper::A4;
    Band &cab = r.pageHeader();
    cab.height = mm(contratos ? 26 : 38);
    cab.addLabel(mmRect(0, 0, 190, 7), tituloRelatorio(lista), Align::Center).font.setBold(true);
    double y = 8;
    if (!contratos) {
        cab.addLabel(mmRect(0, y, 140, 5), QStringLiteral("Empresa: ") + empresa.codigo + QStringLiteral(" - ")
                                               + empresa.razaoSocial);
        cab.addLabel(mmRect(0, y + 5, 70, 5), QStringLiteral("CGC/MF: ") + empresa.cnpj);
        cab.addLabel(mmRect(70, y + 5, 70, 5), QStringLiteral("Insc. Est.: ") + empresa.inscricaoEstadual);
        y += 12;
    }
    cab.addSystem(mmRect(0, y, 45, 5), SystemField::Date, QStringLiteral("Data: "));
    cab.addSystem(mmRect(45, y, 45, 5), SystemField::Time, QStringLiteral("Hora: "));
    cab.addSystem(mmRect(150, y, 40, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, y + 5, 100, 5), QStringLiteral("Data de referência: ") + dataTexto(referencia));
    const double yCol = y + 11;
    cab.addLabel(mmRect(0, yCol, 12, 5), QStringLiteral("Cód.")).font.setBold(true);
    cab.addLabel(mmRect(12, yCol, 90, 5), QStringLiteral("Nome do funcionário")).font.setBold(true);
    cab.addLabel(mmRect(102, yCol, 22, 5), QStringLiteral("Admissão")).font.setBold(true);
    Band &det = r.detail();
    det.height = mm(contratos ? 10 : 5);
    double yDet = 0;
    if (contratos) {
        det.addField(mmRect(0, 0, 12, 5), QStringLiteral("empresa"));
        det.addField(mmRect(12, 0, 120, 5), QStringLiteral("razao"));
        yDet = 5;
    }
    det.addField(mmRect(0, yDet, 11, 5), QStringLiteral("codigo"));
    det.addField(mmRect(12, yDet, 89, 5), QStringLiteral("nome"));
    det.addField(mmRect(102, yDet, 22, 5), QStringLiteral("admissao"));
    double x = 124;
    for (const Coluna &c : colunasFinais(lista)) {
        cab.addLabel(mmRect(x, yCol, c.largura - 1, 5), QString::fromUtf16(c.titulo)).font.setBold(true);
        det.addField(mmRect(x, yDet, c.largura - 1, 5), QString::fromUtf16(c.campo));
        x += c.largura;
    }
    auto dados = dadosLinhas(linhas);
    if (contratos) {
        // Cada empresa começa numa página.
        Group &g = r.addGroup(QStringLiteral("empresa"));
        g.newPage = true;
    }
    r.data = dados.get();
    return r.run();
}

platform::Result<std::vector<FichaCadastro>> LerCadastroFuncionarios(platform::db::Dataset &func,
                                                                     platform::db::Dataset &historico,
                                                                     const QString &competencia, bool incluirInativos,
                                                                     OrdemCadastro ordem)
{
    std::vector<FichaCadastro> r;
    if (!func.isActive())
        return r;
    for (platform::Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s.error();
        FichaCadastro f;
        f.situacao = func.field(cf::Situacao).asString().trimmed();
        if (!incluirInativos && f.situacao == u"02")
            continue;
        f.codigo = func.field(cf::Codigo_do_funcionario).asString().trimmed();
        f.nome = func.field(cf::Nome).asString();
        f.cargo = func.field(cf::Cargo).asString();
        f.ctps = func.field(cf::Carteira_Profissional).asString();
        f.serieCtps = func.field(cf::Serie_da_CTPS).asString();
        f.ufCtps = func.field(cf::UF_da_CTPS).asString();
        f.cpf = func.field(cf::CPF).asString();
        f.cbo = func.field(cf::CBO).asString();
        f.pis = func.field(cf::PIS_PASEP).asString();
        f.rg = func.field(cf::RG).asString();
        f.contaCorrente = func.field(cf::Conta_Corrente).asString();
        f.admissao = dataDe(func, cf::Data_de_admissao);
        f.nascimento = dataDe(func, cf::Data_de_nascimento);
        // Com os inativos na lista, o salário só sai para os das situações da folha.
        if (!incluirInativos || f.situacao == u"01" || f.situacao == u"05" || f.situacao == u"07") {
            auto salario = shell::SalarioBaseCompetencia(historico, func, competencia);
            if (!salario)
                return salario.error();
            f.salario = *salario;
        }
        r.push_back(std::move(f));
    }
    const auto chave = [ordem](const FichaCadastro &f) -> QString {
        switch (ordem) {
        case OrdemCadastro::Nome:
            return f.nome;
        case OrdemCadastro::Admissao:
            return f.admissao.isValid() ? f.admissao.toString(QStringLiteral("yyyyMMdd")) : QString();
        case OrdemCadastro::Codigo:
            break;
        }
        return f.codigo;
    };
    std::stable_sort(r.begin(), r.end(),
                     [&chave](const FichaCadastro &a, const FichaCadastro &b) { return chave(a) < chave(b); });
    return r;
}

Document CadastroFuncionarios(const QString &razaoSocial, const std::vector<FichaCadastro> &fichas,
                              const QDateTime &agora)
{
    Report r;
    r.title = QStringLiteral("Cadastro de funcionários");
    r.setNow(agora);
    r.page.paper = Paper::A4;
    Band &cab = r.pageHeader();
    cab.height = mm(16);
    cab.addLabel(mmRect(0, 0, 150, 5), QStringLiteral("Empresa: ") + razaoSocial);
    cab.addSystem(mmRect(150, 0, 40, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, 7, 190, 7), QStringLiteral("CADASTRO DE FUNCIONÁRIOS"), Align::Center).font.setBold(true);
    auto dados = std::make_unique<MemoryDataSource>(QStringList{
        QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("cargo"), QStringLiteral("ctps"),
        QStringLiteral("serie"), QStringLiteral("admissao"), QStringLiteral("cpf"), QStringLiteral("nascimento"),
        QStringLiteral("cbo"), QStringLiteral("salario"), QStringLiteral("pis"), QStringLiteral("rg"),
        QStringLiteral("cc")});
    for (const FichaCadastro &f : fichas)
        dados->append({f.codigo, f.nome, f.cargo, f.ctps, f.serieCtps + QLatin1Char(' ') + f.ufCtps,
                       dataTexto(f.admissao), f.cpf, dataTexto(f.nascimento), f.cbo, QVariant::fromValue(f.salario),
                       f.pis, f.rg, f.contaCorrente});
    Band &det = r.detail();
    det.height = mm(22);
    det.addSystem(mmRect(0, 0, 20, 5), SystemField::RowNumber, QStringLiteral("Item "));
    det.addField(mmRect(20, 0, 12, 5), QStringLiteral("codigo"));
    det.addField(mmRect(32, 0, 100, 5), QStringLiteral("nome")).font.setBold(true);
    const struct {
        double x, y, wRotulo, wCampo;
        const char16_t *rotulo, *campo;
    } itens[] = {{0, 5, 14, 50, u"Cargo:", u"cargo"},          {70, 5, 12, 20, u"Ctps:", u"ctps"},
                 {105, 5, 12, 20, u"Série:", u"serie"},        {140, 5, 20, 30, u"Admissão:", u"admissao"},
                 {0, 10, 16, 40, u"CPF/MF:", u"cpf"},          {70, 10, 22, 25, u"Data Nasc.:", u"nascimento"},
                 {120, 10, 12, 20, u"CBO:", u"cbo"},           {0, 15, 36, 30, u"Salário base atual:", u"salario"},
                 {70, 15, 22, 30, u"PIS/PASEP:", u"pis"},      {125, 15, 30, 35, u"RG. Identidade.:", u"rg"}};
    for (const auto &i : itens) {
        det.addLabel(mmRect(i.x, i.y, i.wRotulo, 5), QString::fromUtf16(i.rotulo));
        det.addField(mmRect(i.x + i.wRotulo, i.y, i.wCampo, 5), QString::fromUtf16(i.campo),
                     QStringView(i.campo) == u"salario" ? QStringLiteral("#,##0.00") : QString());
    }
    det.addLabel(mmRect(140, 0, 10, 5), QStringLiteral("C/C:"));
    det.addField(mmRect(150, 0, 40, 5), QStringLiteral("cc"));
    det.addLine(mmRect(0, 21, 190, 0), 0.5);
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
