// A planilha do Simples Nacional e a listagem dos códigos de acesso ao portal.
#include "fiscal/apuracao/relatoriosimples.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/regras/codigoacesso.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <algorithm>

namespace fiscal::apuracao {

using platform::Status;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

QString TituloPlanilhaSimplesNacional()
{
    return QStringLiteral("PLANILHA DO SIMPLES NACIONAL");
}

std::vector<ColunaRelatorioControle> ColunasPlanilhaSimplesNacional()
{
    namespace c = fiscal::campos;
    return {{QString(c::FatAnexoI), QStringLiteral("Anexo I"), false},
            {QString(c::FatAnexoII), QStringLiteral("Anexo II"), false},
            {QString(c::FatAnexoIII), QStringLiteral("Anexo III"), false},
            {QString(c::FatAnexoIV), QStringLiteral("Anexo IV"), false},
            {QString(c::FatAnexoV), QStringLiteral("Anexo V"), false},
            {QString(c::FatUltm12), QStringLiteral("Fat. Acum."), false},
            {QString(c::TotalFolhaUltm12), QStringLiteral("Folha Acum."), false},
            {QString(c::RelacaoFolhaFat), QStringLiteral("% Folha"), false}};
}

platform::Result<std::vector<CodigoAcessoEmpresa>> LerCodigosAcesso(platform::db::Table &empresas)
{
    std::vector<CodigoAcessoEmpresa> r;
    if (!empresas.isActive())
        return r;
    const platform::db::Bookmark marca = empresas.bookmark();
    empresas.disableControls();
    Status s = empresas.first();
    while (s && !empresas.eof()) {
        // O código fica no cofre de senhas; a tabela guarda só a marca dele.
        auto codigo = regras::CodigoAcessoDaEmpresa(empresas.field(fiscal::campos::Codigo).asString(),
                                                    empresas.field(fiscal::campos::CodAcessoRFB).asString());
        if (!codigo) {
            s = codigo.error();
            break;
        }
        r.push_back({empresas.field(fiscal::campos::CGC_MF).asString(),
                     empresas.field(fiscal::campos::Razao_Social).asString(),
                     empresas.field(fiscal::campos::CPFSocio).asString(), *codigo});
        s = empresas.next();
    }
    if (marca.isValid())
        platform::logFailure(empresas.gotoBookmark(marca), u"voltar à empresa do cadastro depois da listagem");
    empresas.enableControls();
    if (!s)
        return s.error();
    std::stable_sort(r.begin(), r.end(), [](const CodigoAcessoEmpresa &a, const CodigoAcessoEmpresa &b) {
        return a.razaoSocial.compare(b.razaoSocial, Qt::CaseInsensitive) < 0;
    });
    return r;
}

platform::report::Document ListagemCodigosAcesso(const std::vector<CodigoAcessoEmpresa> &empresas,
                                                 const QDateTime &agora)
{
    // Chaves das linhas em memória (não são campos de tabela).
    const QStringList chaves{QStringLiteral("cnpjLista"), QStringLiteral("razaoLista"), QStringLiteral("cpfLista"),
                             QStringLiteral("codigoLista")};
    platform::report::MemoryDataSource linhas(chaves);
    for (const CodigoAcessoEmpresa &e : empresas)
        linhas.append({comum::CnpjCpfImpresso(e.cnpj), e.razaoSocial, comum::CnpjCpfImpresso(e.cpfSocio), e.codigoAcesso});

    platform::report::Report r;
    r.title = QStringLiteral("LISTAGEM DOS CÓDIGOS DE ACESSOS AO PORTAL SIMPLES NACIONAL");
    r.page.paper = platform::report::Paper::Letter;
    r.page.orientation = platform::report::Orientation::Portrait;
    r.data = &linhas;
    if (agora.isValid())
        r.setNow(agora);

    constexpr double kLargura = 190;  // a largura das colunas dentro das margens, mm
    constexpr double kColunas[4][2] = {{0, 36}, {38, 90}, {130, 28}, {160, 30}};
    Band &topo = r.pageHeader();
    topo.height = platform::report::mm(24);
    topo.addLabel(mmRect(0, 0, kLargura, 7), r.title, Align::Center).font.setBold(true);
    topo.addSystem(mmRect(0, 8, 80, 5), platform::report::SystemField::DateTime, QStringLiteral("Data/Hora: "));
    topo.addSystem(mmRect(kLargura - 40, 8, 40, 5), platform::report::SystemField::PageNumber, QStringLiteral("Folha: "),
                   Align::Right);
    const QString titulos[] = {QStringLiteral("CNPJ/MF"), QStringLiteral("Razão Social"), QStringLiteral("CPF Sócio"),
                               QStringLiteral("Cód. Acesso RFB")};
    for (size_t i = 0; i < 4; ++i)
        topo.addLabel(mmRect(kColunas[i][0], 16, kColunas[i][1], 5), titulos[i]).font.setBold(true);
    topo.addLine(mmRect(0, 22, kLargura, 0));

    Band &detalhe = r.detail();
    detalhe.height = platform::report::mm(5.5);
    for (size_t i = 0; i < 4; ++i)
        detalhe.addField(mmRect(kColunas[i][0], 0.5, kColunas[i][1], 4.5), chaves[qsizetype(i)]);
    return r.run();
}

} // namespace fiscal::apuracao
