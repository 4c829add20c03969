// As listas de empregados por uma data de referência.
#include "folha/listas/listasdatas.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/errors/logfailure.h"
#include "platform/report/report.h"

#include <memory>

namespace folha::listas {

namespace cf = folha::campos;
using platform::Status;

QString TituloDialogoLista(ListaDatas lista)
{
    switch (lista) {
    case ListaDatas::FeriasVencidas:
        return QStringLiteral("Férias Vencidas");
    case ListaDatas::FimContratos:
    case ListaDatas::ComunicacaoContratos:
        return QStringLiteral("Fim de Contratos");
    case ListaDatas::FimAvisoPrevio:
        return QStringLiteral("Fim de Aviso Prévio");
    case ListaDatas::Aniversariantes:
        return QStringLiteral("Aniversariantes");
    }
    return {};
}

QString MensagemListaVazia(ListaDatas lista, const QDate &referencia)
{
    QString texto;
    switch (lista) {
    case ListaDatas::FeriasVencidas:
        texto = QStringLiteral("Nenhum período aquisitivo completo até ");
        break;
    case ListaDatas::FimContratos:
    case ListaDatas::ComunicacaoContratos:
        texto = QStringLiteral("Nenhum contrato com término no mês da data ");
        break;
    case ListaDatas::FimAvisoPrevio:
        texto = QStringLiteral("Nenhum aviso prévio vencendo no mês da data ");
        break;
    case ListaDatas::Aniversariantes:
        texto = QStringLiteral("Nenhum aniversariante no mês da data ");
        break;
    }
    return texto + referencia.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate ReferenciaPadrao(const QDate &hoje)
{
    return QDate(hoje.year(), hoje.month(), hoje.daysInMonth());
}

QDate PeriodoAquisitivoAberto(const QDate &admissao, const std::vector<QDate> &paas)
{
    QDate fim = admissao.addDays(364);
    for (const QDate &paa : paas)
        if (paa.isValid() && paa >= fim)
            fim = paa.addDays(365);
    return fim;
}

namespace {

QDate dataDe(platform::db::Dataset &d, const common::tabelas::NomeCampo &campo)
{
    const platform::db::Field &f = d.field(campo);
    return f.isNull() ? QDate() : f.asDate();
}

} // namespace

platform::Result<std::vector<LinhaListaDatas>> ColetarListaDatas(ListaDatas lista, platform::db::Dataset &func,
                                                                 const EmpresaLista &empresa,
                                                                 const QDate &referencia, const PaasDoEmpregado &paas)
{
    std::vector<LinhaListaDatas> r;
    if (!func.isActive() || func.isEmpty())
        return r;
    const auto marca = func.bookmark();
    for (Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s.error();
        LinhaListaDatas l;
        l.codigo = func.field(cf::Codigo_do_funcionario).asString().trimmed();
        l.admissao = dataDe(func, cf::Data_de_admissao);
        bool entra = false;
        switch (lista) {
        case ListaDatas::FeriasVencidas: {
            if (func.field(cf::Situacao).asString().trimmed() == u"02" || !l.admissao.isValid())
                break;
            std::vector<QDate> registros;
            if (paas) {
                auto lidos = paas(l.codigo);
                if (!lidos)
                    return lidos.error();
                registros = std::move(*lidos);
            }
            const QDate fim = PeriodoAquisitivoAberto(l.admissao, registros);
            entra = fim <= referencia;
            l.pade = fim.addDays(-364);
            l.paa = fim;
            l.pga = fim.addDays(365);
            break;
        }
        case ListaDatas::FimContratos:
        case ListaDatas::ComunicacaoContratos:
            l.fimContrato = dataDe(func, cf::Fim_de_contrato_a_prazo);
            entra = l.fimContrato.isValid() && l.fimContrato.month() == referencia.month()
                    && l.fimContrato.year() == referencia.year();
            break;
        case ListaDatas::FimAvisoPrevio:
            // O ano não conta: o aviso de um ano anterior que vence no mês também sai.
            l.fimAviso = dataDe(func, cf::Data_final_Aviso_Previo);
            entra = l.fimAviso.isValid() && l.fimAviso.month() == referencia.month();
            break;
        case ListaDatas::Aniversariantes:
            l.nascimento = dataDe(func, cf::Data_de_nascimento);
            entra = l.nascimento.isValid() && l.nascimento.month() == referencia.month();
            break;
        }
        if (!entra)
            continue;
        l.codigoEmpresa = empresa.codigo;
        l.razaoSocial = empresa.razaoSocial;
        l.nome = func.field(cf::Nome).asString();
        l.setor = func.field(cf::Setor).asString();
        l.centroCusto = func.field(cf::Centro_Custo).asString();
        l.cargo = func.field(cf::Cargo).asString();
        r.push_back(std::move(l));
    }
    if (marca.isValid() && func.bookmarkValid(marca))
        platform::logFailure(func.gotoBookmark(marca), u"Listas: funcionário atual");
    return r;
}

namespace {

using namespace platform::report;

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString tituloRelatorio(ListaDatas lista)
{
    switch (lista) {
    case ListaDatas::FeriasVencidas:
        return QStringLiteral("Relatório de Férias Vencidas");
    case ListaDatas::FimContratos:
        return QStringLiteral("Relatório de Término de Contratos a Prazo");
    case ListaDatas::ComunicacaoContratos:
        return QStringLiteral("COMUNICAÇÃO INTERNA");
    case ListaDatas::FimAvisoPrevio:
        return QStringLiteral("Relatório de Término de Aviso Prévio");
    case ListaDatas::Aniversariantes:
        return QStringLiteral("Relatório de Aniversariantes");
    }
    return {};
}

const QStringList kCampos = {QStringLiteral("empresa"), QStringLiteral("razao"), QStringLiteral("codigo"),
                             QStringLiteral("nome"),    QStringLiteral("admissao"), QStringLiteral("cargo"),
                             QStringLiteral("a"),       QStringLiteral("b"),        QStringLiteral("c")};

Document comunicacoes(const std::vector<LinhaListaDatas> &linhas, const EmpresaLista &empresa,
                      const QDateTime &agora)
{
    Report r;
    r.title = tituloRelatorio(ListaDatas::ComunicacaoContratos);
    r.setNow(agora);
    r.page.paper = Paper::A4;
    auto dados = std::make_unique<MemoryDataSource>(kCampos);
    for (const LinhaListaDatas &l : linhas)
        dados->append({l.codigoEmpresa, l.razaoSocial, l.codigo, l.nome, data(l.admissao), l.cargo,
                       data(l.fimContrato), QString(), QString()});
    // Uma comunicação por página.
    r.addGroup([d = dados.get()]() -> QVariant { return d->position(); }).newPage = true;
    Band &b = r.detail();
    b.height = mm(200);
    b.addLabel(mmRect(0, 0, 190, 8), QStringLiteral("COMUNICAÇÃO INTERNA"), Align::Center).font.setBold(true);
    b.addLabel(mmRect(0, 10, 130, 5), empresa.codigo + QStringLiteral(" - ") + empresa.razaoSocial);
    b.addLabel(mmRect(0, 15, 130, 5), QStringLiteral("CNPJ/MF: ") + empresa.cnpj);
    b.addSystem(mmRect(130, 10, 60, 5), SystemField::Date, QStringLiteral("Data: "), Align::Right);
    b.addSystem(mmRect(130, 15, 60, 5), SystemField::Time, QStringLiteral("Hora: "), Align::Right);
    b.addLabel(mmRect(0, 26, 10, 5), QStringLiteral("À")).font.setBold(true);
    b.addLabel(mmRect(10, 26, 80, 5), QStringLiteral("Administração"));
    b.addLabel(mmRect(0, 32, 20, 5), QStringLiteral("Assunto:")).font.setBold(true);
    b.addLabel(mmRect(20, 32, 170, 5),
               QStringLiteral("Expiração de prazo de contrato de experiência à prazo determinado"));
    const struct {
        double x, y, w;
        const char16_t *rotulo, *campo;
    } campos[] = {{0, 42, 100, u"Funcionário:", u"nome"},
                  {120, 42, 70, u"Admissão", u"admissao"},
                  {0, 48, 100, u"Função:", u"cargo"},
                  {120, 48, 70, u"Término do contrato:", u"a"}};
    for (const auto &c : campos) {
        b.addLabel(mmRect(c.x, c.y, 38, 5), QString::fromUtf16(c.rotulo)).font.setBold(true);
        b.addField(mmRect(c.x + 38, c.y, c.w - 38, 5), QString::fromUtf16(c.campo));
    }
    const char16_t *texto[] = {
        u"                   Considerando que o funcionário acima descrito completará o prazo de experiência na "
        u"data indicada, e que,",
        u"após este período seu contrato passará a vigorar por prazo indeterminado, conf. disposição prevista na CLT, "
        u"solicitamos",
        u"de V.Sa. parecer sobre o resultado obtido com esta experiência para tomarmos as medidas cabíveis "
        u"antecipadamente."};
    for (int i = 0; i < 3; ++i)
        b.addLabel(mmRect(0, 60 + 5 * i, 190, 5), QString::fromUtf16(texto[i])).font.setPointSizeF(7.5);
    b.addBox(mmRect(20, 82, 5, 5));
    b.addLabel(mmRect(27, 82, 40, 5), QStringLiteral("APROVADO"));
    b.addBox(mmRect(80, 82, 5, 5));
    b.addLabel(mmRect(87, 82, 40, 5), QStringLiteral("DISPENSADO"));
    b.addLine(mmRect(120, 92, 70, 0));
    b.addLabel(mmRect(120, 93, 70, 5), QStringLiteral("Visto do chefe da seção"), Align::Center);
    b.addLabel(mmRect(0, 100, 30, 5), QStringLiteral("Observações:"));
    for (int i = 0; i < 3; ++i)
        b.addLine(mmRect(0, 110 + 7 * i, 190, 0));
    const char16_t *assinaturas[] = {u"Depto. Pessoal", u"Administração", u"Supervisor"};
    for (int i = 0; i < 3; ++i) {
        const double x = 65.0 * i;
        b.addBox(mmRect(x, 135, 60, 25));
        b.addLabel(mmRect(x, 136, 60, 5), QString::fromUtf16(assinaturas[i]), Align::Center);
        b.addLabel(mmRect(x + 2, 153, 56, 5), QStringLiteral("Em: ____/____/_____"));
    }
    r.data = dados.get();
    return r.run();
}

} // namespace

Document RelatorioListaDatas(ListaDatas lista, const std::vector<LinhaListaDatas> &linhas,
                             const EmpresaLista &empresa, const QDate &referencia, const QDateTime &agora)
{
    if (lista == ListaDatas::ComunicacaoContratos)
        return comunicacoes(linhas, empresa, agora);
    Report r;
    r.title = tituloRelatorio(lista);
    r.setNow(agora);
    r.page.paper = Paper::A4;
    const bool contratos = lista == ListaDatas::FimContratos;
    Band &cab = r.pageHeader();
    cab.height = mm(contratos ? 25 : 35);
    cab.addLabel(mmRect(0, 0, 190, 7), r.title, Align::Center).font.setBold(true);
    cab.addSystem(mmRect(130, 7, 60, 5), SystemField::Date, QStringLiteral("Data: "), Align::Right);
    cab.addSystem(mmRect(130, 12, 60, 5), SystemField::Time, QStringLiteral("Hora: "), Align::Right);
    cab.addSystem(mmRect(130, 17, 60, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, 7, 120, 5), QStringLiteral("Data de referência: ") + data(referencia));
    double y = 13;
    if (!contratos) {
        // A lista de contratos mostra a empresa em cada linha, e não no cabeçalho.
        cab.addLabel(mmRect(0, y, 120, 5), QStringLiteral("Empresa: ") + empresa.codigo + QStringLiteral(" - ")
                                               + empresa.razaoSocial);
        cab.addLabel(mmRect(0, y + 5, 120, 5), QStringLiteral("CGC/MF: ") + empresa.cnpj
                                                   + QStringLiteral("   Insc. Est.: ") + empresa.inscricaoEstadual);
        y += 10;
    }
    y += 5;
    struct Coluna {
        double x, w;
        const char16_t *titulo, *campo;
    };
    std::vector<Coluna> colunas;
    if (contratos)
        colunas = {{0, 12, u"Emp.", u"empresa"}, {12, 40, u"Razão Social", u"razao"}};
    const double x0 = contratos ? 52 : 0;
    colunas.push_back({x0, 12, u"Cód.", u"codigo"});
    colunas.push_back({x0 + 12, contratos ? 50.0 : 75.0, u"Nome do funcionário", u"nome"});
    const double x1 = x0 + 12 + (contratos ? 50.0 : 75.0);
    colunas.push_back({x1, 22, u"Admissão", u"admissao"});
    switch (lista) {
    case ListaDatas::FeriasVencidas:
        colunas.push_back({x1 + 22, 22, u"Aquis. de", u"a"});
        colunas.push_back({x1 + 44, 22, u"Aquis. a", u"b"});
        colunas.push_back({x1 + 66, 22, u"Prazo até", u"c"});
        break;
    case ListaDatas::FimContratos:
        colunas.push_back({x1 + 22, 22, u"Fim do contrato", u"a"});
        colunas.push_back({x1 + 44, 190 - x1 - 44, u"Cargo", u"cargo"});
        break;
    case ListaDatas::FimAvisoPrevio:
        colunas.push_back({x1 + 22, 22, u"Fim do Aviso", u"a"});
        colunas.push_back({x1 + 44, 190 - x1 - 44, u"Cargo", u"cargo"});
        break;
    case ListaDatas::Aniversariantes:
        colunas.push_back({x1 + 22, 22, u"Data de Nasc.", u"a"});
        colunas.push_back({x1 + 44, 190 - x1 - 44, u"Cargo", u"cargo"});
        break;
    case ListaDatas::ComunicacaoContratos:
        break;
    }
    for (const Coluna &c : colunas)
        cab.addLabel(mmRect(c.x, y, c.w - 1, 5), QString::fromUtf16(c.titulo)).font.setBold(true);
    auto dados = std::make_unique<MemoryDataSource>(kCampos);
    for (const LinhaListaDatas &l : linhas) {
        const QDate a = lista == ListaDatas::FeriasVencidas ? l.pade
                        : contratos                         ? l.fimContrato
                        : lista == ListaDatas::FimAvisoPrevio ? l.fimAviso
                                                              : l.nascimento;
        dados->append({l.codigoEmpresa, l.razaoSocial, l.codigo, l.nome, data(l.admissao), l.cargo, data(a),
                       data(l.paa), data(l.pga)});
    }
    if (contratos)
        // Cada empresa começa numa página nova.
        r.addGroup(QStringLiteral("empresa")).newPage = true;
    Band &det = r.detail();
    det.height = mm(5);
    for (const Coluna &c : colunas)
        det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo));
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
