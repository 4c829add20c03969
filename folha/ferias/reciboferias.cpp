// O aviso e recibo de férias.
#include "folha/ferias/reciboferias.h"

#include "common/tabelas/camposfolha.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

namespace folha::ferias {

namespace cf = folha::campos;
namespace rp = platform::report;
using platform::text::BrFormat;

namespace {

QString textoRecibo(platform::db::Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    return f ? f->asString().trimmed() : QString();
}

QString dataRecibo(platform::db::Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    const QDate d = t->field(campo).asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString moedaRecibo(platform::db::Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty() || t->field(campo).isNull())
        return {};
    return BrFormat::number(t->field(campo).asCurrency());
}

// Larguras em milímetros numa Carta com margens de 10 mm.
constexpr double kLargura = 195.9;

void rotulo(rp::Band &b, double x, double y, double w, const QString &texto, bool negrito = false,
            rp::Align alinhamento = rp::Align::Left, double tamanho = 8)
{
    rp::Element &e = b.addLabel(rp::mmRect(x, y, w, tamanho * 0.5), texto, alinhamento);
    e.font = rp::defaultFont(tamanho);
    e.font.setBold(negrito);
}

/// A linha tracejada entre os blocos do aviso.
void tracejado(rp::Band &b, double y)
{
    rp::Element &e = b.addLabel(rp::mmRect(0, y, kLargura, 3.5), QString(300, QLatin1Char('-')));
    e.font = rp::defaultFont(7);
}

void aviso(rp::Band &b, const ReciboFerias &r)
{
    double y = 0;
    rotulo(b, 0, y, kLargura, QStringLiteral("AVISO E RECIBO DE FÉRIAS"), true, rp::Align::Center, 11);
    y += 7;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, kLargura, QStringLiteral("AVISO PRÉVIO DE FÉRIAS"), true, rp::Align::Center);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, kLargura, QStringLiteral("NOTIFICAÇÃO"), true);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, 20, QStringLiteral("Empregado:"));
    rotulo(b, 20, y, 80, r.nome, true);
    rotulo(b, 102, y, 20, QStringLiteral("C.T.P.S. nº"));
    rotulo(b, 122, y, 20, r.carteira);
    rotulo(b, 144, y, 14, QStringLiteral("Série nº"));
    rotulo(b, 158, y, 18, r.serie);
    rotulo(b, 176, y, 10, r.ufCarteira);
    y += 5;
    rotulo(b, 0, y, 14, QStringLiteral("Nº Reg.:"));
    rotulo(b, 14, y, 24, r.registro);
    rotulo(b, 40, y, 14, QStringLiteral("Função:"));
    rotulo(b, 54, y, 60, r.cargo);
    rotulo(b, 120, y, 30, QStringLiteral("Data de Admissão:"));
    rotulo(b, 150, y, 30, r.admissao);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, 25, QStringLiteral("PERÍODOS"), true);
    rotulo(b, 30, y, 22, QStringLiteral("Aquisição de"));
    rotulo(b, 52, y, 22, r.pade);
    rotulo(b, 75, y, 5, QStringLiteral("a"));
    rotulo(b, 80, y, 22, r.paa);
    rotulo(b, 110, y, 16, QStringLiteral("Gozo de"));
    rotulo(b, 126, y, 22, r.pgde);
    rotulo(b, 149, y, 5, QStringLiteral("a"));
    rotulo(b, 154, y, 22, r.pga);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, kLargura, QStringLiteral("BASE PARA CÁLCULO DA REMUNERAÇÃO DAS FÉRIAS"), true);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, 28, QStringLiteral("Faltas não Just.:"));
    rotulo(b, 28, y, 20, r.faltas);
    rotulo(b, 60, y, 24, QStringLiteral("Salário Base:"));
    rotulo(b, 84, y, 30, r.salarioBase, false, rp::Align::Right);
    rotulo(b, 125, y, 20, QStringLiteral("Base Cálc.:"));
    rotulo(b, 145, y, 30, r.maiorRemuneracao, false, rp::Align::Right);
    y += 5;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, kLargura, QStringLiteral("PROVENTOS e DESCONTOS"), true);
    y += 5;
    b.height = rp::mm(y);
}

void itens(rp::Band &b)
{
    const auto campo = [&b](double x, double w, const QString &nome, rp::Align a = rp::Align::Left) {
        rp::Element &e = b.addField(rp::mmRect(x, 0.5, w, 4), nome, {}, a);
        e.font = rp::defaultFont(8);
    };
    campo(0, 12, QStringLiteral("itemCodigo"));
    campo(14, 70, QStringLiteral("itemDescricao"));
    campo(90, 20, QStringLiteral("itemReferencia"), rp::Align::Right);
    campo(115, 30, QStringLiteral("itemValor"), rp::Align::Right);
    campo(150, 8, QStringLiteral("itemPD"));
    rp::Element &obs = b.addExpression(rp::mmRect(14, 6.5, 180, 4), [] { return QString(); });
    obs.font = rp::defaultFont(7);
    // Duas linhas quando a verba traz observação, uma sem ela.
    rp::Element *o = &obs;
    b.beforePrint = [o](rp::PrintContext &c) {
        const QString texto = c.data ? c.data->value(QStringLiteral("itemObsv")).toString() : QString();
        o->visible = !texto.isEmpty();
        o->expression = [texto]() -> QString { return QStringLiteral("* Obs.: ") + texto; };
        c.band.height = rp::px(texto.isEmpty() ? 21 : 46);
    };
    b.height = rp::px(21);
}

void reciboTexto(rp::Band &b, const ReciboFerias &r)
{
    double y = 3;
    rotulo(b, 0, y, kLargura,
           QStringLiteral("Pelo presente comunicamos-lhe que, de acordo com a lei, ser-lhe-ão concedidas férias "
                          "relativas ao período acima descrito e a sua disposição"),
           false, rp::Align::Left, 7.5);
    y += 4.5;
    rotulo(b, 0, y, 55, QStringLiteral("fica a importância líquida de R$"), false, rp::Align::Left, 7.5);
    rotulo(b, 55, y, 30, r.Valor1, true, rp::Align::Left, 7.5);
    rotulo(b, 85, y, 60, QStringLiteral("a ser paga adiantadamente."), false, rp::Align::Left, 7.5);
    y += 8;
    rotulo(b, 0, y, 30, QStringLiteral("CIENTE"), true);
    rotulo(b, 60, y, 130, r.Local1);
    y += 14;
    b.addLine(rp::mmRect(0, y, 85, 0));
    b.addLine(rp::mmRect(105, y, 85, 0));
    y += 1;
    rotulo(b, 0, y, 85, QStringLiteral("ASSINATURA DO EMPREGADOR"), false, rp::Align::Center, 7);
    rotulo(b, 105, y, 85, QStringLiteral("ASSINATURA DO EMPREGADO"), false, rp::Align::Center, 7);
    y += 4;
    rotulo(b, 0, y, 85, r.razaoSocial, false, rp::Align::Center, 7);
    rotulo(b, 105, y, 85, r.nome, false, rp::Align::Center, 7);
    y += 6;
    tracejado(b, y);
    y += 4;
    rotulo(b, 0, y, kLargura, QStringLiteral("RECIBO DE FÉRIAS"), true, rp::Align::Center, 10);
    y += 7;
    rotulo(b, 0, y, kLargura, r.razaoSocial, true);
    y += 4.5;
    rotulo(b, 0, y, kLargura, r.Endereco, false, rp::Align::Left, 7.5);
    y += 7;
    rotulo(b, 0, y, 68, QStringLiteral("Recebí da firma acima a importância de R$"), false, rp::Align::Left, 7.5);
    rotulo(b, 68, y, 28, r.Valor2, true, rp::Align::Left, 7.5);
    rotulo(b, 96, y, 100, QStringLiteral("que me é paga antecipadamente por motivo das minhas férias regulares"), false,
           rp::Align::Left, 7.5);
    y += 4.5;
    rotulo(b, 0, y, kLargura,
           QStringLiteral("ora concedidas e que vou gozar de acordo com a descrição acima, tudo conforme o aviso que "
                          "recebí em tempo, no qual dei o meu CIENTE."),
           false, rp::Align::Left, 7.5);
    y += 4.5;
    rotulo(b, 0, y, kLargura,
           QStringLiteral("Para maior clareza e documento, firmo a presente recibo, dando à firma plena e legal "
                          "quitação."),
           false, rp::Align::Left, 7.5);
    y += 8;
    rotulo(b, 0, y, 130, r.Local2);
    y += 14;
    b.addLine(rp::mmRect(105, y, 85, 0));
    y += 1;
    rotulo(b, 105, y, 85, r.nome, false, rp::Align::Center, 7);
    y += 5;
    b.height = rp::mm(y);
}

} // namespace

DatasRecibo DatasPropostasRecibo(const QDate &pgde)
{
    if (!pgde.isValid())
        return {};
    return {pgde.addDays(-30), pgde.addDays(-2)};
}

QString EnderecoRecibo(platform::db::Table &e)
{
    QString t = textoRecibo(&e, cf::Endereco) + QStringLiteral(", ") + textoRecibo(&e, cf::Numero)
                + QStringLiteral(" - ");
    const QString complemento = textoRecibo(&e, cf::Complemento);
    if (!complemento.isEmpty())
        t += complemento + QStringLiteral(" - ");
    t += textoRecibo(&e, cf::Bairro) + QStringLiteral(" - ") + textoRecibo(&e, cf::Municipio) + QLatin1Char('/')
         + textoRecibo(&e, cf::UF) + QStringLiteral(" - Cep: ") + textoRecibo(&e, cf::Cep);
    return t;
}

ReciboFerias MontarRecibo(const TabelasRecibo &t, const DatasRecibo &datas)
{
    ReciboFerias r;
    r.nome = textoRecibo(t.Func, cf::Nome);
    r.carteira = textoRecibo(t.Func, cf::Carteira_Profissional);
    r.serie = textoRecibo(t.Func, cf::Serie_da_CTPS);
    r.ufCarteira = textoRecibo(t.Func, cf::UF_da_CTPS);
    r.registro = textoRecibo(t.Func, cf::Numero_Registro);
    r.cargo = textoRecibo(t.Func, cf::Cargo);
    r.admissao = dataRecibo(t.Func, cf::Data_de_admissao);
    r.salarioBase = moedaRecibo(t.Func, cf::Salario_Base);
    r.pade = dataRecibo(t.CFerias, cf::PADE);
    r.paa = dataRecibo(t.CFerias, cf::PAA);
    r.pgde = dataRecibo(t.CFerias, cf::PGDE);
    r.pga = dataRecibo(t.CFerias, cf::PGA);
    r.faltas = textoRecibo(t.CFerias, cf::Numero_de_Faltas);
    r.maiorRemuneracao = moedaRecibo(t.CFerias, cf::Maior_Remuneracao);
    if (platform::db::Table *l = t.PgF2; l && l->isActive() && !l->isEmpty()) {
        const auto marca = l->bookmark();
        bool achouLiquido = false;
        for (platform::Status s = l->first(); s && !l->eof(); s = l->next()) {
            ItemRecibo i;
            i.codigo = textoRecibo(l, cf::Codigo_da_verba_SemAcento);
            i.descricao = textoRecibo(l, cf::Descricao_da_verba);
            i.referencia = textoRecibo(l, cf::Referencia);
            if (i.codigo == QStringLiteral("9991") && i.referencia == QStringLiteral("000"))
                i.referencia = QStringLiteral("*");
            i.valor = moedaRecibo(l, cf::Valor);
            i.provDesc = textoRecibo(l, cf::Provento_Desconto);
            i.obsv = textoRecibo(l, cf::Obsv);
            // O líquido é o valor da primeira linha da verba 9999.
            if (!achouLiquido && i.codigo == QStringLiteral("9999")) {
                achouLiquido = true;
                r.Valor1 = r.Valor2 = i.valor;
            }
            r.itens.push_back(i);
        }
        if (marca.isValid())
            platform::logFailure(l->gotoBookmark(marca), u"Férias: volta à verba atual");
    }
    const QString municipio = textoRecibo(t.Empresas, cf::Municipio);
    const QString curta = QStringLiteral("dd/MM/yyyy");
    r.Local1 = municipio + QStringLiteral(", ") + datas.aviso.toString(curta) + QLatin1Char('.');
    r.Local2 = municipio + QStringLiteral(", ") + datas.pagamento.toString(curta) + QLatin1Char('.');
    if (t.Empresas && t.Empresas->isActive() && !t.Empresas->isEmpty())
        r.Endereco = EnderecoRecibo(*t.Empresas);
    r.razaoSocial = textoRecibo(t.Empresas, cf::Razao_Social);
    return r;
}

QString NomeImagensRecibo(const QString &codigoFuncionario, const QString &pis)
{
    QString digitos;
    for (QChar c : pis)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    QString codigo;
    for (QChar c : codigoFuncionario)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            codigo += c;
    return codigo + QLatin1Char('-') + digitos;
}

rp::Document DocumentoRecibo(const ReciboFerias &r)
{
    rp::Report rel;
    rel.title = QStringLiteral("Aviso e Recibo de Férias");
    rel.page.paper = rp::Paper::Letter;
    rel.page.orientation = rp::Orientation::Portrait;
    rp::MemoryDataSource dados(
        {QStringLiteral("itemCodigo"), QStringLiteral("itemDescricao"), QStringLiteral("itemReferencia"), QStringLiteral("itemValor"),
         QStringLiteral("itemPD"), QStringLiteral("itemObsv")});
    for (const ItemRecibo &i : r.itens)
        dados.append({i.codigo, i.descricao, i.referencia, i.valor, i.provDesc, i.obsv.isEmpty() ? QVariant() : i.obsv});
    rel.data = &dados;
    aviso(rel.titleBand(), r);
    itens(rel.detail());
    reciboTexto(rel.summary(), r);
    return rel.run();
}

} // namespace folha::ferias
