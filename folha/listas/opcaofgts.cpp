// A declaração de opção pelo FGTS.
#include "folha/listas/opcaofgts.h"

#include "platform/report/report.h"

namespace folha::listas {

platform::report::Document DeclaracaoOpcaoFgts(const DadosOpcaoFgts &d)
{
    using namespace platform::report;
    Report r;
    r.title = QStringLiteral("Termo de Opção F.G.T.S.");
    r.page.paper = Paper::Letter;
    const QString data = d.dataOpcao.isValid() ? d.dataOpcao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QString endereco = d.endereco + QStringLiteral(", ") + d.numero + u' ' + d.complemento + QStringLiteral(" - ")
                             + d.bairro + QStringLiteral(" - ") + d.municipio;
    const QString localData = d.municipio + u'-' + d.uf + QStringLiteral(",  ") + data;
    const QString pontos(120, u'.');
    Band &b = r.titleBand();
    b.height = mm(250);
    double y = 0;
    const auto texto = [&](double x, double w, const QString &t, double h = 5) -> Element & {
        return b.addLabel(mmRect(x, y, w, h), t);
    };
    const auto pontilhado = [&](double x, double w) {
        Element &e = b.addLabel(mmRect(x, y + 1, w, 5), pontos);
        e.font.setPointSizeF(6);
    };
    texto(0, 196, QStringLiteral("Declaração de Opção para Fundo de Garantia do Tempo de Serviço"), 7).font.setPointSize(13);
    y += 7;
    Element &lei = texto(0, 196, QStringLiteral("(Lei N.o 5.107 de 13 de setembro de 1966"), 4);
    lei.font.setUnderline(true);
    lei.font.setPointSize(7);
    y += 8;
    texto(0, 10, QStringLiteral("Eu, "));
    pontilhado(10, 186);
    texto(12, 184, d.nome).font.setBold(true);
    y += 5;
    texto(12, 184, QStringLiteral("Nome do empregado por extenso"), 4).font.setPointSize(6);
    y += 6;
    texto(0, 62, QStringLiteral("portador da Carteira Profissional N.o "));
    pontilhado(62, 90);
    texto(64, 88, d.ctps + u' ' + d.serieCtps + u' ' + d.ufCtps);
    texto(152, 44, QStringLiteral(", empregado da empresa"));
    y += 7;
    pontilhado(0, 196);
    texto(2, 194, d.razaoSocial).font.setBold(true);
    y += 5;
    texto(2, 194, QStringLiteral("Denominação da empresa"), 4).font.setPointSize(6);
    y += 6;
    texto(0, 10, QStringLiteral("sita"));
    pontilhado(10, 186);
    texto(12, 184, endereco);
    y += 5;
    texto(12, 184, QStringLiteral("endereço"), 4).font.setPointSize(6);
    y += 6;
    texto(0, 14, QStringLiteral("Estado "));
    pontilhado(14, 30);
    texto(16, 28, d.uf);
    texto(46, 150, QStringLiteral(", declaro, para todos os fins, que, nesta data, exerço a opção "));
    y += 6;
    texto(0, 196, QStringLiteral("pelo   regime  do   Regulamento  do   Fundo  de   Garantia  do   Tempo  de  Serviço,   aprovado  pelo  Decreto  n.o  59.820  de"));
    y += 5;
    texto(0, 196, QStringLiteral("de 20 de dezembro de 1966."));
    y += 12;
    texto(0, 60, QStringLiteral("Impressão digital quando "));
    texto(90, 106, localData).align = Align::Center;
    y += 5;
    texto(0, 60, QStringLiteral("se tratar do analfabeto"));
    pontilhado(90, 106);
    y += 5;
    texto(90, 106, QStringLiteral("Local de data"), 4).align = Align::Center;
    y += 12;
    pontilhado(90, 106);
    y += 5;
    texto(90, 106, QStringLiteral("Assinatura"), 4).align = Align::Center;
    y += 6;
    texto(0, 40, QStringLiteral("Testemunhas"));
    y += 8;
    texto(0, 10, QStringLiteral("1.a)"));
    pontilhado(10, 80);
    texto(100, 10, QStringLiteral("2.a)"));
    pontilhado(110, 86);
    y += 12;
    pontilhado(0, 120);
    y += 5;
    texto(0, 120, QStringLiteral("Assistente responsável legal pelo menor, quando couber"), 4);
    y += 8;
    texto(0, 50, QStringLiteral("(Escrever na cópia)"));
    texto(60, 70, QStringLiteral("RECEBEMOS O ORIGINAL"));
    y += 8;
    pontilhado(0, 60);
    pontilhado(80, 116);
    y += 5;
    texto(0, 60, QStringLiteral("(Data)"), 4).align = Align::Center;
    texto(80, 116, QStringLiteral("(Assinatura)"), 4).align = Align::Center;
    y += 8;
    texto(0, 196, QStringLiteral("N O T A S:")).font.setBold(true);
    for (const char16_t *nota :
         {u"1 - O empregado assina as duas vias da carta de opção;",
          u"2 - Entrega no ato a Carteira Profissional para a anotação, conforme modelo abaixo;",
          u"3 - Recebe a copia com o recibo firmado pela empresa, datada;",
          u"4 - Deve ser feita também a competente anotação na ficha de registro ou livro de registro/",
          u"5 - A empresa também anota na Carteira Profisional do Empregado o nome e o endereço da agencia bancária onde são feitos os depósitos"}) {
        y += 4.5;
        texto(0, 196, QString::fromUtf16(nota), 4.5).font.setPointSize(7);
    }
    y += 8;
    texto(0, 196, QStringLiteral("ANOTAÇÕES A SEREM FEITAS NA CARTEIRA PROFISSIONAL DO EMPREGADO.")).font.setBold(true);
    y += 5;
    texto(0, 196, QStringLiteral("A DE N.o 1 É FEITA TAMBÉM NA FICHA DE REGISTRO:"));
    y += 7;
    texto(0, 12, QStringLiteral("1 - Em "));
    pontilhado(12, 30);
    texto(14, 28, data);
    texto(44, 152, QStringLiteral(", optou pelo sistema estabelecido na Lei n.o 5.107,"));
    y += 5;
    texto(0, 196, QStringLiteral("de 13 de setembro de 1966, que estabeleceu o Fundo de Garantia do Tempo de Serviço."));
    y += 7;
    texto(0, 196, QStringLiteral("2 - Os   depositos   na   conta   vinculada   do   empregado,   decorrente   na    Lei    N.o   5.107   de   13   de    setembro   de   1966,   são    feitos   na"))
        .font.setPointSize(7);
    y += 6;
    texto(0, 32, QStringLiteral("Agencia do Banco "));
    pontilhado(32, 164);
    texto(34, 162, d.codigoAgenciaFgts + u' ' + d.agenciaFgts);
    y += 6;
    texto(0, 32, QStringLiteral("Localizada à Rua "));
    pontilhado(32, 164);
    texto(34, 162, d.enderecoBancoFgts);
    y += 14;
    texto(100, 96, QStringLiteral("(carimbo e assinatura)")).align = Align::Center;
    return r.run();
}

} // namespace folha::listas
