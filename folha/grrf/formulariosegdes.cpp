#include "folha/grrf/formulariosegdes.h"

#include <QDate>

namespace folha::grrf {

namespace rpt = platform::report;

namespace {

QString texto(const QVariantMap &m, const QString &campo)
{
    const QVariant v = m.value(campo);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

/// O caractere `n` (contado de 1) ou vazio quando o texto é mais curto.
QString caractere(const QString &t, qsizetype n)
{
    return n >= 1 && n <= t.size() ? QString(t.at(n - 1)) : QString();
}

/// Um caractere por item, a partir de `primeiro`.
void porCaractere(TextosSegDes &t, int primeiro, int quantos, const QString &valor)
{
    for (int i = 0; i < quantos; ++i)
        t[primeiro + i] = caractere(valor, i + 1);
}

/// Dia, mês e os dois últimos dígitos do ano.
void porData(TextosSegDes &t, int primeiro, const QVariant &v)
{
    const QDate d = v.toDate();
    const QString s = v.isNull() || !d.isValid() ? QString() : d.toString(QStringLiteral("ddMMyyyy"));
    const int pos[] = {1, 2, 3, 4, 7, 8};
    for (int i = 0; i < 6; ++i)
        t[primeiro + i] = caractere(s, pos[i]);
}

/// Alinhado à direita: os caracteres que não cabem caem pela esquerda.
void pelaDireita(TextosSegDes &t, int primeiro, int quantos, const QString &valor)
{
    for (int i = 0; i < quantos; ++i) {
        const qsizetype n = valor.size() - (quantos - 1 - i);
        t[primeiro + i] = caractere(valor, n);
    }
}

QString cnpjFormatado(const QString &c)
{
    return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

} // namespace

QString digitosValorSegDes(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    QString s = QString::number(valor.toDouble(), 'f', 2);
    s.remove(u'.').remove(u',');
    return s;
}

TextosSegDes textosSegDes(const DadosSegDes &dados, const OpcoesSegDes &opcoes, LigacaoInscricao &ligacao)
{
    const auto &e = dados.empresa;
    const auto &f = dados.funcionario;
    TextosSegDes t;
    porCaractere(t, 0, 40, texto(f, QStringLiteral("Nome")));
    porCaractere(t, 40, 40, texto(f, QStringLiteral("NomeMae")));
    porCaractere(t, 80, 40, texto(f, QStringLiteral("Endereço")));
    porCaractere(t, 120, 16, texto(f, QStringLiteral("Cmpl")));
    porCaractere(t, 136, 8, texto(f, QStringLiteral("Cep")));
    porCaractere(t, 144, 2, texto(f, QStringLiteral("UF")));
    porCaractere(t, 146, 10, texto(f, QStringLiteral("Tlfn")));
    porCaractere(t, 156, 11, texto(f, QStringLiteral("PIS/PASEP")));
    porCaractere(t, 167, 7, texto(f, QStringLiteral("Carteira Profissional")));
    pelaDireita(t, 174, 3, texto(f, QStringLiteral("Série da CTPS")));
    porCaractere(t, 177, 2, texto(f, QStringLiteral("UF da CTPS")));
    porCaractere(t, 179, 11, texto(f, QStringLiteral("CPF")));

    const QString tipo = texto(e, QStringLiteral("TipodeInscricaoResp"));
    t[190] = caractere(tipo, 1);
    if (tipo == u"1")
        ligacao = LigacaoInscricao::Cnpj;
    else if (tipo == u"2")
        ligacao = LigacaoInscricao::Cei;
    porCaractere(t, 191, 14,
                 texto(e, ligacao == LigacaoInscricao::Cnpj ? QStringLiteral("CGC/MF") : QStringLiteral("CEI/INSS")));
    t[205] = texto(e, QStringLiteral("CNAE7")).left(7);
    t[206] = texto(f, QStringLiteral("NovoCBO")).left(8);
    t[207] = texto(f, QStringLiteral("Cargo")).left(50);
    porData(t, 208, f.value(QStringLiteral("Data de admissão")));
    porData(t, 214, f.value(QStringLiteral("Data de demissão")));
    t[220] = f.value(QStringLiteral("Sexo Masculino")).toBool() ? QStringLiteral("1") : QStringLiteral("2");
    t[221] = caractere(texto(f, QStringLiteral("Instrução")), 1);
    porData(t, 222, f.value(QStringLiteral("Data de nascimento")));
    porCaractere(t, 228, 2, texto(f, QStringLiteral("Horas semanais")));
    porCaractere(t, 230, 2, texto(f, QStringLiteral("MesAntePenSal")));
    pelaDireita(t, 232, 10, digitosValorSegDes(f.value(QStringLiteral("VlrAntePenSal"))));
    porCaractere(t, 242, 2, texto(f, QStringLiteral("MesPenSal")));
    pelaDireita(t, 244, 10, digitosValorSegDes(f.value(QStringLiteral("VlrPenSal"))));
    porCaractere(t, 254, 2, texto(f, QStringLiteral("MesUltmSal")));
    pelaDireita(t, 256, 10, digitosValorSegDes(f.value(QStringLiteral("VlrUltmSal"))));
    pelaDireita(t, 266, 11, digitosValorSegDes(f.value(QStringLiteral("SomaTresUltmSal"))));
    porCaractere(t, 277, 3, opcoes.banco);
    porCaractere(t, 280, 5, opcoes.agencia);
    pelaDireita(t, 285, 2, texto(f, QStringLiteral("QtdeMesesTrabUltm36")));
    t[287] = caractere(texto(f, QStringLiteral("RecbSalUltmSeisMeses")), 1);
    t[288] = caractere(texto(f, QStringLiteral("AvisoIndenizado")), 1);
    t[289] = texto(e, QStringLiteral("Razão Social")).left(50);
    if (opcoes.segundaVia) {
        porCaractere(t, 290, 11, texto(f, QStringLiteral("PIS/PASEP")));
        porCaractere(t, 301, 40, texto(f, QStringLiteral("Nome")));
    }
    // Carimbo do empregador.
    if (tipo == u"1")
        t[349] = cnpjFormatado(texto(e, QStringLiteral("CGC/MF")));
    else if (tipo == u"2")
        t[349] = QStringLiteral("CEI: ") + texto(e, QStringLiteral("CEI/INSS"));
    t[350] = texto(e, QStringLiteral("Razão Social"));
    t[351] = texto(e, QStringLiteral("Endereço")) + QStringLiteral(", ") + texto(e, QStringLiteral("Número"));
    const QString complemento = texto(e, QStringLiteral("Complemento"));
    t[352] = (complemento.isEmpty() ? QString() : complemento + QStringLiteral(" - ")) + texto(e, QStringLiteral("Bairro"));
    t[353] = texto(e, QStringLiteral("Município")) + u'/' + texto(e, QStringLiteral("UF")) + QStringLiteral("   Cep:")
             + texto(e, QStringLiteral("Cep"));
    return t;
}

std::unique_ptr<rpt::Report> relatorioSegDes(const DadosSegDes &dados, const OpcoesSegDes &opcoes,
                                            const PosicoesSegDes &posicoes, LigacaoInscricao &ligacao)
{
    const TextosSegDes t = textosSegDes(dados, opcoes, ligacao);
    auto r = std::make_unique<rpt::Report>();
    r->title = QStringLiteral("Vorn- Seguro Desemprego");
    r->page.paper = rpt::Paper::A4;
    r->page.orientation = rpt::Orientation::Portrait;
    r->page.topMm = opcoes.margemTopo;
    r->page.leftMm = opcoes.margemEsquerda;
    r->page.bottomMm = 10;
    r->page.rightMm = 0;
    rpt::Band &banda = r->titleBand();
    banda.name = QStringLiteral("QRBand1");
    banda.height = rpt::px(1040);
    const QFont arial10 = rpt::defaultFont(10);
    const auto item = [&](int i, double larg, double alt, rpt::Align a, const QFont &fonte) {
        const auto &p = posicoes[i];
        rpt::Element &el = banda.addLabel(rpt::pxRect(p.esquerda, p.topo, larg, alt), t[i], a);
        el.font = fonte;
        return &el;
    };
    // Os textos de tamanho livre crescem com o texto: largura de sobra, à esquerda.
    const auto livre = [&](int i, const QFont &fonte) { item(i, 756 - posicoes[i].esquerda, 17, rpt::Align::Left, fonte); };
    for (int i = 0; i < kPrimeiroItemIsolado; ++i) {
        if (i == 205 || i == 206 || i == 207)
            livre(i, arial10);
        else if (i == 289)
            livre(i, rpt::defaultFont(8));
        else if (i == 220)
            item(i, 58, 17, rpt::Align::Left, arial10);
        else if (i >= 290 && !opcoes.segundaVia)
            item(i, 15, 17, rpt::Align::Center, arial10)->visible = false;
        else
            item(i, 15, 17, rpt::Align::Center, arial10);
    }
    // As marcas dos cantos do carimbo: horizontais 25 x 9, verticais 10 x 17.
    for (int i = 341; i <= 348; ++i) {
        const auto &p = posicoes[i];
        const bool vertical = i >= 343 && i <= 346;
        banda.addLine(vertical ? rpt::pxRect(p.esquerda, p.topo, 0, 17) : rpt::pxRect(p.esquerda, p.topo, 25, 0),
                      rpt::px(3));
    }
    QFont arial12b = rpt::defaultFont(12);
    arial12b.setBold(true);
    item(349, 216, 20, rpt::Align::Center, arial12b);
    for (int i = 350; i <= 353; ++i)
        item(i, 216, 15, rpt::Align::Center, rpt::defaultFont(8));
    return r;
}

} // namespace folha::grrf
