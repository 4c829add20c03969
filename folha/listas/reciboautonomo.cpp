// O recibo de pagamento de autônomo.
#include "folha/listas/reciboautonomo.h"

#include "common/tabelas/camposfolha.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QHash>

#include <memory>

namespace folha::listas {

namespace {

using namespace platform::report;

/// Uma via do recibo a partir da altura `y` (em mm) da faixa.
void via(Band &b, double y, const EmpresaRecibo &empresa)
{
    b.addLabel(mmRect(0, y, 120, 6), QStringLiteral("RECIBO DE PAGAMENTO DE")).font.setBold(true);
    b.addLabel(mmRect(0, y + 6, 120, 6), QStringLiteral("AUTÔNOMO")).font.setBold(true);
    b.addBox(mmRect(125, y, 65, 40));
    b.addLabel(mmRect(126, y + 1, 63, 5), QStringLiteral(" DESCONTOS "), Align::Center).font.setBold(true);
    const struct {
        double dy;
        const char16_t *rotulo, *campo;
        bool real;
    } linhas[] = {{7, u"Valor Bruto", u"servicos", true},
                  {13, u"INSS", u"inss", true},
                  {19, u"I. Renda", u"irrf", true},
                  {25, u"", u"diversos", true},
                  {32, u"Líquido Recebido", u"liquido", false}};
    for (const auto &l : linhas) {
        b.addLabel(mmRect(127, y + l.dy, 30, 5), QString::fromUtf16(l.rotulo));
        if (l.real)
            b.addLabel(mmRect(157, y + l.dy, 8, 5), QStringLiteral("R$"));
        b.addField(mmRect(165, y + l.dy, 24, 5), QString::fromUtf16(l.campo), QStringLiteral("#,##0.00"), Align::Right);
    }
    b.addExpression(mmRect(0, y + 16, 122, 5), [r = empresa.razaoSocial] { return QStringLiteral("Recebí de ") + r; });
    b.addLabel(mmRect(0, y + 21, 122, 5), QStringLiteral("CNPJ: ") + empresa.cnpj);
    b.addLabel(mmRect(0, y + 44, 60, 5), QStringLiteral("a importância supra de R$"));
    b.addField(mmRect(60, y + 44, 30, 5), QStringLiteral("liquido"), QStringLiteral("#,##0.00"));
    b.addLabel(mmRect(0, y + 50, 110, 5), QStringLiteral("referente à remuneração como autônomo do período de"));
    b.addField(mmRect(110, y + 50, 80, 5), QStringLiteral("periodo"));
    b.addLabel(mmRect(0, y + 55, 190, 5), QStringLiteral("com os descontos exigidos em lei."));
    b.addLabel(mmRect(0, y + 60, 190, 5),
               QStringLiteral("Para maior clareza e devidos fins de direito firmo o presente."));
    b.addLabel(mmRect(0, y + 70, 90, 5), empresa.municipio, Align::Center);
    b.addLine(mmRect(0, y + 75, 90, 0));
    b.addLabel(mmRect(0, y + 75.5, 90, 4), QStringLiteral("local"), Align::Center);
    b.addField(mmRect(100, y + 70, 90, 5), QStringLiteral("data"), QString(), Align::Center);
    b.addLine(mmRect(100, y + 75, 90, 0));
    b.addLabel(mmRect(100, y + 75.5, 90, 4), QStringLiteral("Data de pagamento"), Align::Center);
    if (empresa.assinaturaEmpresa) {
        b.addLine(mmRect(0, y + 90, 90, 0));
        b.addLabel(mmRect(0, y + 90.5, 90, 5), empresa.razaoSocial, Align::Center);
    }
    b.addLine(mmRect(100, y + 90, 90, 0));
    b.addField(mmRect(100, y + 90.5, 90, 5), QStringLiteral("nome"), QString(), Align::Center);
    b.addLabel(mmRect(0, y + 100, 15, 5), QStringLiteral("Nome:"));
    b.addField(mmRect(15, y + 100, 175, 5), QStringLiteral("nome"));
    b.addLabel(mmRect(0, y + 105, 25, 5), QStringLiteral("CPF/MF Nº"));
    b.addField(mmRect(25, y + 105, 60, 5), QStringLiteral("cpf"));
    b.addLabel(mmRect(90, y + 105, 35, 5), QStringLiteral("Inscrição no INSS:"));
    b.addField(mmRect(125, y + 105, 65, 5), QStringLiteral("inscricao"));
}

} // namespace

platform::Result<std::vector<ServicoAutonomo>> ServicosAutonomosDoMes(platform::db::Session &sessao,
                                                                     const QString &pastaDados,
                                                                     const QString &codigoEmpresa,
                                                                     const QDate &primeiro)
{
    namespace cf = folha::campos;
    if (!primeiro.isValid())
        return platform::makeError(QStringLiteral("Competência inválida."));
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    QHash<QString, QString> inscricoes;
    {
        platform::db::Table auton(&sessao);
        auton.setDatabaseName(pastaDados);
        auton.setTableName(QStringLiteral("Auton.DB"));
        if (platform::Status s = auton.open(); !s)
            return s.error();
        for (platform::Status s = auton.first(); s && !auton.eof(); s = auton.next()) {
            const QString cpf = auton.field(cf::CPF).asString().trimmed();
            if (!cpf.isEmpty() && !inscricoes.contains(cpf))
                inscricoes.insert(cpf, auton.field(cf::No_Insc_INSS).asString());
        }
    }
    platform::db::Table serv(&sessao);
    serv.setDatabaseName(pastaDados);
    serv.setTableName(QStringLiteral("FolhServ.DB"));
    if (platform::Status s = serv.open(); !s)
        return s.error();
    std::vector<ServicoAutonomo> r;
    for (platform::Status s = serv.first(); s && !serv.eof(); s = serv.next()) {
        if (serv.field(cf::Codigo_da_empresa_SemAcento).asString().trimmed() != codigoEmpresa.trimmed())
            continue;
        const platform::db::Field &data = serv.field(cf::Data);
        if (data.isNull() || data.asDate() < primeiro || data.asDate() > ultimo)
            continue;
        ServicoAutonomo a;
        a.nome = serv.field(cf::Nome).asString();
        a.cpf = serv.field(cf::CPF).asString().trimmed();
        a.inscricaoInss = inscricoes.value(a.cpf);
        a.competencia = serv.field(cf::Competencia_SemAcento).asString();
        if (!serv.field(cf::Data_de_pagamento).isNull())
            a.dataPagamento = serv.field(cf::Data_de_pagamento).asDate();
        a.servicos = serv.field(cf::Servicos).asCurrency();
        a.inss = serv.field(cf::Carne_I_N_S_S).asCurrency();
        a.irrf = serv.field(cf::I_R_R_F).asCurrency();
        a.descontosDiversos = serv.field(cf::Descontos_diversos).asCurrency();
        a.liquido = serv.field(cf::Liquido_a_receber).asCurrency();
        r.push_back(std::move(a));
    }
    return r;
}

platform::report::Document RecibosAutonomos(const EmpresaRecibo &empresa, const std::vector<ServicoAutonomo> &servicos)
{
    Report r;
    r.title = QStringLiteral("Recibo de autonomo");
    r.page.paper = Paper::A4;
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("nome"), QStringLiteral("cpf"), QStringLiteral("inscricao"), QStringLiteral("periodo"),
                    QStringLiteral("data"), QStringLiteral("servicos"), QStringLiteral("inss"), QStringLiteral("irrf"),
                    QStringLiteral("diversos"), QStringLiteral("liquido")});
    for (const ServicoAutonomo &s : servicos) {
        const QString c = s.competencia.trimmed();
        const QString periodo = c.size() == 5 ? shell::CompPorExtenso(c) : c;
        dados->append({s.nome, s.cpf, s.inscricaoInss, periodo,
                       s.dataPagamento.isValid() ? s.dataPagamento.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                       QVariant::fromValue(s.servicos), QVariant::fromValue(s.inss), QVariant::fromValue(s.irrf),
                       QVariant::fromValue(s.descontosDiversos), QVariant::fromValue(s.liquido)});
    }
    Band &det = r.detail();
    det.height = mm(270);
    via(det, 0, empresa);
    det.addLabel(mmRect(0, 132, 190, 4), QString(95, u'-'));
    via(det, 140, empresa);
    r.data = dados.get();
    return r.run();
}

} // namespace folha::listas
