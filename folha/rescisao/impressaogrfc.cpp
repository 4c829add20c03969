// A demonstração impressa da guia de recolhimento rescisório do FGTS, numa página A4
// com os campos numerados da guia.
#include "folha/rescisao/guiagrfc.h"

#include "platform/report/report.h"
#include "platform/text/brformat.h"

namespace folha::rescisao {

namespace rp = platform::report;
using platform::text::BrFormat;

namespace {

QString moedaGuia(const std::optional<Moeda> &v) { return v ? BrFormat::number(*v) : QString(); }

void campoGuia(rp::Band &b, double x, double y, double w, double h, const QString &legenda, const QString &valor,
               rp::Align alinhamento = rp::Align::Left)
{
    b.addBox(rp::mmRect(x, y, w, h), 0.5);
    rp::Element &l = b.addLabel(rp::mmRect(x + 0.8, y + 0.3, w - 1.6, 3.0), legenda);
    l.font = rp::defaultFont(5.5);
    if (!valor.isEmpty()) {
        rp::Element &v = b.addLabel(rp::mmRect(x + 0.8, y + h - 4.2, w - 1.6, 4.0), valor, alinhamento);
        v.font = rp::defaultFont(8);
    }
}

void faixaGuia(rp::Band &b, double y, const QString &texto)
{
    b.addBox(rp::mmRect(0, y, 190, 4.5), 0.5).fill = QColor(225, 225, 225);
    rp::Element &t = b.addLabel(rp::mmRect(1, y + 0.5, 188, 3.5), texto);
    t.font = rp::defaultFont(7);
    t.font.setBold(true);
}

void textoGuia(rp::Band &b, double x, double y, double w, const QString &texto, double tamanho = 6.5,
               rp::Align alinhamento = rp::Align::Left, bool negrito = false)
{
    rp::Element &t = b.addLabel(rp::mmRect(x, y, w, tamanho * 0.5), texto, alinhamento);
    t.font = rp::defaultFont(tamanho);
    t.font.setBold(negrito);
}

void guia(rp::Band &b, const GuiaGrfc &g)
{
    const double h = 8.5;
    textoGuia(b, 0, 0, 30, QStringLiteral("CAIXA"), 12, rp::Align::Left, true);
    textoGuia(b, 30, 1, 110, QStringLiteral("GRFC - Guia de Recolhimento Rescisório do FGTS e da Contribuição Social"),
              8, rp::Align::Left, true);
    campoGuia(b, 140, 0, 25, 14, QStringLiteral("00- Para uso da CAIXA"), QString());
    campoGuia(b, 165, 0, 25, 14, QStringLiteral("01- Carimbo CIEF"), QString());
    double y = 15;
    faixaGuia(b, y, QStringLiteral("Dados do Empregador"));
    y += 5;
    campoGuia(b, 0, y, 130, h, QStringLiteral("02- Razão social/nome"), g.razaoSocial);
    campoGuia(b, 130, y, 60, h, QStringLiteral("03- Cnpj/Cei"), g.cnpjCei);
    y += h;
    campoGuia(b, 0, y, 100, h, QStringLiteral("04- Pessoa para contato"), g.pessoaContato);
    campoGuia(b, 100, y, 20, h, QStringLiteral("Ddd"), g.dddContato);
    campoGuia(b, 120, y, 70, h, QStringLiteral("Telefone"), g.telefoneContato);
    y += h;
    campoGuia(b, 0, y, 130, h, QStringLiteral("05- Endereço"), g.endereco);
    campoGuia(b, 130, y, 60, h, QStringLiteral("06- Bairro"), g.bairro);
    y += h;
    campoGuia(b, 0, y, 80, h, QStringLiteral("07- Município"), g.municipio);
    campoGuia(b, 80, y, 15, h, QStringLiteral("08- UF"), g.uf);
    campoGuia(b, 95, y, 30, h, QStringLiteral("09- Cep"), g.cep);
    campoGuia(b, 125, y, 65, h, QStringLiteral("10- Tomador de serviço (Cnpj/Cei)"), g.tomadorCnpj);
    y += h;
    campoGuia(b, 0, y, 110, h, QStringLiteral("11- Tomador de serviço (razão social)"), g.tomadorRazaoSocial);
    campoGuia(b, 110, y, 25, h, QStringLiteral("12- FPAS"), g.fpas);
    campoGuia(b, 135, y, 20, h, QStringLiteral("13- Simples"), g.simples);
    campoGuia(b, 155, y, 35, h, QStringLiteral("14- CNAE"), g.cnae);
    y += h + 1;
    faixaGuia(b, y, QStringLiteral("Dados do Empregador"));
    y += 5;
    campoGuia(b, 0, y, 120, h, QStringLiteral("15- Nome do trabalhador"), g.nomeFunc);
    campoGuia(b, 120, y, 40, h, QStringLiteral("16- Nº do Pis/Pasep"), g.pis);
    campoGuia(b, 160, y, 30, h, QStringLiteral("17- Dt. Admissão"), g.dtAdmissao);
    y += h;
    campoGuia(b, 0, y, 15, h, QStringLiteral("18- Cat."), g.categoria);
    campoGuia(b, 15, y, 35, h, QStringLiteral("19- Dt. Movimentação"), g.dtMovimentacao);
    campoGuia(b, 50, y, 15, h, QStringLiteral("Cód."), g.codMovimentacao);
    campoGuia(b, 65, y, 45, h, QStringLiteral("20- Aviso Prévio"), g.avisoPrevio);
    textoGuia(b, 72, y + 4.4, 37, QStringLiteral("1- Trabalhado"), 5.5);
    textoGuia(b, 90, y + 4.4, 19, QStringLiteral("2- Indenizado"), 5.5);
    campoGuia(b, 110, y, 40, h, QStringLiteral("21- Rec. dissídio/acordo"), g.recDissidioAcordo);
    campoGuia(b, 150, y, 40, h, QStringLiteral("22- Dt. de nascimento"), g.dtNascimento);
    y += h;
    campoGuia(b, 0, y, 100, h, QStringLiteral("23- Carteira de trabalho (nº/série)"), g.carteiraTrabalho);
    campoGuia(b, 100, y, 35, h, QStringLiteral("24- Dt. opção"), g.dtOpcao);
    textoGuia(b, 137, y + 1, 53, QStringLiteral("Campo obrigatório para"), 6);
    textoGuia(b, 137, y + 4.5, 53, QStringLiteral("admissão anterior a 05/10/1988"), 6);
    y += h + 1;
    faixaGuia(b, y, QStringLiteral("Informação de remuneração/saldo para fins rescisórios"));
    y += 5;
    const double w = 38;
    campoGuia(b, 0, y, w, h, QStringLiteral("25- Mês anterior à rescisão"), moedaGuia(g.mesAnteriorRescisao), rp::Align::Right);
    campoGuia(b, w, y, w, h, QStringLiteral("26- Mês da rescisão"), moedaGuia(g.mesRescisao), rp::Align::Right);
    campoGuia(b, 2 * w, y, w, h, QStringLiteral("27- Aviso prévio indenizado"), moedaGuia(g.avisoPrevioIndenizado),
              rp::Align::Right);
    campoGuia(b, 3 * w, y, w, h, QStringLiteral("28- Saldo para fins rescisórios"), moedaGuia(g.saldoFinsRescisorios),
              rp::Align::Right);
    campoGuia(b, 4 * w, y, w, h, QStringLiteral("29- Somatório (campos 25 a 28)"), moedaGuia(g.somatorio),
              rp::Align::Right);
    y += h + 1;
    textoGuia(b, 0, y, 190,
              QStringLiteral("Os valores lançados nos campos abaixo devem contemplar, além daqueles devidos ao "
                             "trabalhador, a Contribuição Social de que trata"),
              6);
    textoGuia(b, 0, y + 3.2, 190,
              QStringLiteral("a lei complementar 110/2001, bem como todos os encargos legais por recolhimento em "
                             "atraso, quando for o caso."),
              6);
    y += 7;
    faixaGuia(b, y, QStringLiteral("Valores a recolher"));
    y += 5;
    campoGuia(b, 0, y, w, h, QStringLiteral("30- Mês anterior à rescisão"), moedaGuia(g.rMesAnteriorRescisao),
              rp::Align::Right);
    campoGuia(b, w, y, w, h, QStringLiteral("31- Mês da rescisão"), moedaGuia(g.rMesRescisao), rp::Align::Right);
    campoGuia(b, 2 * w, y, w, h, QStringLiteral("32- Aviso prévio indenizado"), moedaGuia(g.rAvisoPrevioIndenizado),
              rp::Align::Right);
    campoGuia(b, 3 * w, y, w, h, QStringLiteral("33- Multa rescisória"), moedaGuia(g.rMultaRescisoria),
              rp::Align::Right);
    campoGuia(b, 4 * w, y, w, h, QStringLiteral("34- Total a recolher"), moedaGuia(g.rTotalRecolher), rp::Align::Right);
    y += h + 1;
    campoGuia(b, 0, y, 70, 14, QStringLiteral("Local e data"), g.localData);
    campoGuia(b, 70, y, 60, 14, QStringLiteral("Assinatura"), QString());
    campoGuia(b, 130, y, 60, 14, QStringLiteral("Autenticação mecânica"), QString());
    y += 15;
    textoGuia(b, 0, y, 190,
              QStringLiteral("1ª via - CAIXA / Agência Bancária conveniada. 2ª via - Empregador / Contribuinte"), 6);
}

} // namespace

platform::report::Document DocumentoGuia(const GuiaGrfc &g)
{
    rp::Report r;
    r.title = QStringLiteral("G.R.R.F.");
    r.page.topMm = r.page.bottomMm = 10;
    rp::Band &b = r.detail();
    b.height = rp::mm(150);
    guia(b, g);
    return r.run();
}

} // namespace folha::rescisao
