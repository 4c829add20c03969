#include "folha/grrf/formulariosegdes.h"

#include "common/regras/telefone.h"
#include "common/regras/textos.h"
#include "common/tabelas/camposfolha.h"

#include <QDate>

namespace folha::grrf {

namespace cf = folha::campos;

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

/// O telefone como foi digitado ("(11) 3333-4444") só com os algarismos: o DDD nas
/// duas caixas do DDD e o número nas oito seguintes. O celular de nove algarismos leva
/// os dois primeiros na primeira caixa do número, para o número sair inteiro; sem DDD,
/// os algarismos que cabem vão só às caixas do número, alinhados à direita.
void porTelefone(TextosSegDes &t, int primeiro, const QString &digitado)
{
    const comum::Telefone tel = comum::SepararTelefone(digitado);
    if (!tel.valido()) {
        const QString digitos = comum::SomenteNumeros(digitado);
        for (int i = 0; i < 10; ++i)
            t[primeiro + i].clear();
        if (digitos.size() <= 8)
            pelaDireita(t, primeiro + 2, 8, digitos);
        return;
    }
    porCaractere(t, primeiro, 2, tel.ddd);
    const qsizetype sobra = tel.numero.size() - 8;
    t[primeiro + 2] = tel.numero.left(sobra + 1);
    porCaractere(t, primeiro + 3, 7, tel.numero.mid(sobra + 1));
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
    porCaractere(t, 0, 40, texto(f, cf::Nome.texto()));
    porCaractere(t, 40, 40, texto(f, cf::NomeMae.texto()));
    porCaractere(t, 80, 40, texto(f, cf::Endereco.texto()));
    porCaractere(t, 120, 16, texto(f, cf::Cmpl.texto()));
    porCaractere(t, 136, 8, texto(f, cf::Cep.texto()));
    porCaractere(t, 144, 2, texto(f, cf::UF.texto()));
    porTelefone(t, 146, texto(f, cf::Tlfn.texto()));
    porCaractere(t, 156, 11, texto(f, cf::PIS_PASEP.texto()));
    porCaractere(t, 167, 7, texto(f, cf::Carteira_Profissional.texto()));
    pelaDireita(t, 174, 3, texto(f, cf::Serie_da_CTPS.texto()));
    porCaractere(t, 177, 2, texto(f, cf::UF_da_CTPS.texto()));
    porCaractere(t, 179, 11, texto(f, cf::CPF.texto()));

    const QString tipo = texto(e, cf::TipodeInscricaoResp.texto());
    t[190] = caractere(tipo, 1);
    if (tipo == u"1")
        ligacao = LigacaoInscricao::Cnpj;
    else if (tipo == u"2")
        ligacao = LigacaoInscricao::Cei;
    porCaractere(t, 191, 14,
                 texto(e, ligacao == LigacaoInscricao::Cnpj ? cf::CGC_MF.texto() : cf::CEI_INSS.texto()));
    t[205] = texto(e, cf::CNAE7.texto()).left(7);
    t[206] = texto(f, cf::NovoCBO.texto()).left(8);
    t[207] = texto(f, cf::Cargo.texto()).left(50);
    porData(t, 208, f.value(cf::Data_de_admissao.texto()));
    porData(t, 214, f.value(cf::Data_de_demissao.texto()));
    t[220] = f.value(cf::Sexo_Masculino.texto()).toBool() ? QStringLiteral("1") : QStringLiteral("2");
    t[221] = caractere(texto(f, cf::Instrucao.texto()), 1);
    porData(t, 222, f.value(cf::Data_de_nascimento.texto()));
    porCaractere(t, 228, 2, texto(f, cf::Horas_semanais.texto()));
    porCaractere(t, 230, 2, texto(f, cf::MesAntePenSal.texto()));
    pelaDireita(t, 232, 10, digitosValorSegDes(f.value(cf::VlrAntePenSal.texto())));
    porCaractere(t, 242, 2, texto(f, cf::MesPenSal.texto()));
    pelaDireita(t, 244, 10, digitosValorSegDes(f.value(cf::VlrPenSal.texto())));
    porCaractere(t, 254, 2, texto(f, cf::MesUltmSal.texto()));
    pelaDireita(t, 256, 10, digitosValorSegDes(f.value(cf::VlrUltmSal.texto())));
    pelaDireita(t, 266, 11, digitosValorSegDes(f.value(cf::SomaTresUltmSal.texto())));
    porCaractere(t, 277, 3, opcoes.banco);
    porCaractere(t, 280, 5, opcoes.agencia);
    pelaDireita(t, 285, 2, texto(f, cf::QtdeMesesTrabUltm36.texto()));
    t[287] = caractere(texto(f, cf::RecbSalUltmSeisMeses.texto()), 1);
    t[288] = caractere(texto(f, cf::AvisoIndenizado.texto()), 1);
    t[289] = texto(e, cf::Razao_Social.texto()).left(50);
    if (opcoes.segundaVia) {
        porCaractere(t, 290, 11, texto(f, cf::PIS_PASEP.texto()));
        porCaractere(t, 301, 40, texto(f, cf::Nome.texto()));
    }
    // Carimbo do empregador.
    if (tipo == u"1")
        t[349] = cnpjFormatado(texto(e, cf::CGC_MF.texto()));
    else if (tipo == u"2")
        t[349] = QStringLiteral("CEI: ") + texto(e, cf::CEI_INSS.texto());
    t[350] = texto(e, cf::Razao_Social.texto());
    t[351] = texto(e, cf::Endereco.texto()) + QStringLiteral(", ") + texto(e, cf::Numero.texto());
    const QString complemento = texto(e, cf::Complemento.texto());
    t[352] = (complemento.isEmpty() ? QString() : complemento + QStringLiteral(" - ")) + texto(e, cf::Bairro.texto());
    t[353] = texto(e, cf::Municipio.texto()) + u'/' + texto(e, cf::UF.texto()) + QStringLiteral("   Cep:")
             + texto(e, cf::Cep.texto());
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
