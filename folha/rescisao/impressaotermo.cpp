// Os dois modelos impressos do termo de rescisão do contrato de trabalho, numa
// página A4: o modelo antigo (campos 01 a 67, com o recibo do FGTS) e o modelo novo
// (campos 01 a 64, com a homologação).
#include "folha/rescisao/termorescisao.h"

#include "platform/report/report.h"
#include "platform/text/brformat.h"

namespace folha::rescisao {

namespace rp = platform::report;
using platform::text::BrFormat;

namespace {

QString dataTermoTexto(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString moedaTermo(const std::optional<Moeda> &v) { return v ? BrFormat::number(*v) : QString(); }

/// Um campo do formulário: a moldura, o número com a legenda no alto e o conteúdo embaixo.
void campoTermo(rp::Band &b, double x, double y, double w, double h, const QString &numero, const QString &legenda,
                const QString &valor, rp::Align alinhamento = rp::Align::Left)
{
    b.addBox(rp::mmRect(x, y, w, h), 0.5);
    if (!numero.isEmpty() || !legenda.isEmpty()) {
        rp::Element &l = b.addLabel(rp::mmRect(x + 0.8, y + 0.3, w - 1.6, 3.0),
                                    numero.isEmpty() ? legenda : numero + QStringLiteral(" ") + legenda);
        l.font = rp::defaultFont(5.5);
    }
    if (!valor.isEmpty()) {
        rp::Element &v = b.addLabel(rp::mmRect(x + 0.8, y + h - 4.2, w - 1.6, 4.0), valor, alinhamento);
        v.font = rp::defaultFont(8);
    }
}

void tituloTermo(rp::Band &b, double y, const QString &texto, double tamanho = 11)
{
    rp::Element &t = b.addLabel(rp::mmRect(0, y, 190, 6), texto, rp::Align::Center);
    t.font = rp::defaultFont(tamanho);
    t.font.setBold(true);
}

void faixaTermo(rp::Band &b, double y, const QString &texto)
{
    b.addBox(rp::mmRect(0, y, 190, 4.5), 0.5).fill = QColor(225, 225, 225);
    rp::Element &t = b.addLabel(rp::mmRect(1, y + 0.5, 188, 3.5), texto, rp::Align::Center);
    t.font = rp::defaultFont(7);
    t.font.setBold(true);
}

void textoTermo(rp::Band &b, double x, double y, double w, const QString &texto, double tamanho = 6.5,
                rp::Align alinhamento = rp::Align::Left)
{
    rp::Element &t = b.addLabel(rp::mmRect(x, y, w, tamanho * 0.5), texto, alinhamento);
    t.font = rp::defaultFont(tamanho);
}

/// Uma coluna de linhas de verbas: descrição, referência e valor.
void linhasTermo(rp::Band &b, double x, double y, double w, int quantidade, const std::vector<LinhaTermo> &linhas)
{
    const double altura = 4.0;
    b.addBox(rp::mmRect(x, y, w, altura * (quantidade + 1)), 0.5);
    textoTermo(b, x + 1, y + 0.5, w - 40, QStringLiteral("Descrição"));
    textoTermo(b, x + w - 38, y + 0.5, 12, QStringLiteral("Ref."), 6.5, rp::Align::Right);
    textoTermo(b, x + w - 24, y + 0.5, 23, QStringLiteral("Valor"), 6.5, rp::Align::Right);
    for (int i = 0; i < quantidade; ++i) {
        const double yl = y + altura * (i + 1);
        b.addLine(rp::mmRect(x, yl, w, 0), 0.3);
        if (i >= static_cast<int>(linhas.size()))
            continue;
        const LinhaTermo &l = linhas[static_cast<size_t>(i)];
        textoTermo(b, x + 1, yl + 0.6, w - 40, l.descricao, 7.5);
        textoTermo(b, x + w - 38, yl + 0.6, 12, l.referencia, 7.5, rp::Align::Right);
        textoTermo(b, x + w - 24, yl + 0.6, 23, BrFormat::number(l.valor), 7.5, rp::Align::Right);
    }
}

/// A linha de sobra de uma coluna ("Outros Proventos", "Outros Descontos"), só com valor.
void linhaOutros(rp::Band &b, double x, double y, double w, const QString &descricao, const std::optional<Moeda> &v)
{
    if (!v || *v <= Moeda())
        return;
    textoTermo(b, x + 1, y + 0.6, w - 40, descricao, 7.5);
    textoTermo(b, x + w - 24, y + 0.6, 23, BrFormat::format(*v, u"0.00"), 7.5, rp::Align::Right);
}

/// Os totais das verbas, em quatro campos lado a lado.
void totaisTermo(rp::Band &b, double y, const BufferTermo &buf, const QString &n1, const QString &n2,
                 const QString &n3, const QString &n4)
{
    campoTermo(b, 0, y, 47.5, 8, n1, QStringLiteral("Total de Proventos"), moedaTermo(buf.totalProventos),
               rp::Align::Right);
    campoTermo(b, 47.5, y, 47.5, 8, n2, QStringLiteral("Total de Descontos"), moedaTermo(buf.totalDescontos),
               rp::Align::Right);
    campoTermo(b, 95, y, 47.5, 8, n3, QStringLiteral("Total Líquido (Saldo Devedor)"), moedaTermo(buf.saldoDevedor),
               rp::Align::Right);
    campoTermo(b, 142.5, y, 47.5, 8, n4, QStringLiteral("Total Líquido a Receber"), moedaTermo(buf.liquidoReceber),
               rp::Align::Right);
}

QString ctpsTermo(const DadosTermo &d) { return d.carteira + QStringLiteral(" ") + d.serieCtps + QStringLiteral(" ") + d.ufCtps; }

/// A faixa das verbas rescisórias em `y`: os proventos e os descontos lado a lado,
/// os outros de cada lado e os totais; devolve a altura logo abaixo dos totais.
double verbasTermo(rp::Band &b, double y, const QString &faixa, const BufferTermo &buf)
{
    faixaTermo(b, y, faixa);
    y += 5;
    linhasTermo(b, 0, y, 95, kLinhasProventos, buf.proventos);
    linhasTermo(b, 95, y, 95, kLinhasDescontos, buf.descontos);
    linhaOutros(b, 0, y + 4.0 * (kLinhasProventos + 1), 95, QStringLiteral("Outros Proventos"), buf.outrosProventos);
    linhaOutros(b, 95, y + 4.0 * (kLinhasDescontos + 1), 95, QStringLiteral("Outros Descontos"), buf.outrosDescontos);
    y += 4.0 * (kLinhasProventos + 2);
    totaisTermo(b, y, buf, QString(), QString(), QString(), QString());
    return y + 9;
}

void termoAntigo(rp::Band &b, const DadosTermo &d, const BufferTermo &buf)
{
    const double h = 8.5;
    tituloTermo(b, 0, QStringLiteral("TERMO DE RESCISÃO DE CONTRATO DE TRABALHO"));
    campoTermo(b, 160, 0, 30, 8, QStringLiteral("00"), QStringLiteral("P/ uso do processamento"), QString());
    faixaTermo(b, 9, QStringLiteral("IDENTIFICAÇÃO"));
    // 01: o carimbo do CGC
    double y = 14;
    campoTermo(b, 0, y, 60, 4 * h, QStringLiteral("01"), QStringLiteral("Carimbo padronizado do CGC"), QString());
    const QString bairroCmpl = (d.complemento.isEmpty() ? QString() : d.complemento + QStringLiteral(" - ")) + d.bairro;
    const QStringList carimbo = {d.cnpjCei, d.razaoSocial, d.endereco + QStringLiteral(", ") + d.numero, bairroCmpl,
                                 d.municipio + QStringLiteral("/") + d.uf + QStringLiteral("   Cep:") + d.cep};
    for (int i = 0; i < carimbo.size(); ++i)
        textoTermo(b, 1.5, y + 5 + i * 5.5, 57, carimbo[i], 8);
    campoTermo(b, 60, y, 105, h, QStringLiteral("02"), QStringLiteral("Empregador"), d.razaoSocial);
    campoTermo(b, 165, y, 25, h, QStringLiteral("03"), QStringLiteral("Código"), d.codigoEmpresa);
    y += h;
    campoTermo(b, 60, y, 100, h, QStringLiteral("04"), QStringLiteral("Endereço"), d.endereco + QStringLiteral(", ") + d.numero);
    campoTermo(b, 160, y, 30, h, QStringLiteral("05"), QStringLiteral("CEP"), d.cep);
    y += h;
    campoTermo(b, 60, y, 50, h, QStringLiteral("06"), QStringLiteral("Bairro"), d.bairro);
    campoTermo(b, 110, y, 65, h, QStringLiteral("07"), QStringLiteral("Município"), d.municipio);
    campoTermo(b, 175, y, 15, h, QStringLiteral("08"), QStringLiteral("UF"), d.uf);
    y += h;
    campoTermo(b, 60, y, 40, h, QStringLiteral("09"), QStringLiteral("Banco"), d.fgtsBanco);
    campoTermo(b, 100, y, 55, h, QStringLiteral("10"), QStringLiteral("Agência/UF"), d.fgtsAgencia);
    campoTermo(b, 155, y, 35, h, QStringLiteral("11"), QStringLiteral("Cód. Agência"), d.fgtsCodigoAgencia);
    y += h;
    campoTermo(b, 0, y, 110, h, QStringLiteral("12"), QStringLiteral("Empregado"), d.nome);
    campoTermo(b, 110, y, 80, h, QStringLiteral("13"), QStringLiteral("Carteira de Trabalho  (Nº, Série e UF)"), ctpsTermo(d));
    y += h;
    campoTermo(b, 0, y, 40, h, QStringLiteral("14"), QStringLiteral("PIS/PASEP"), d.pis);
    campoTermo(b, 40, y, 40, h, QStringLiteral("15"), QStringLiteral("Código empregado"), d.contaFgts);
    campoTermo(b, 80, y, 36, h, QStringLiteral("16"), QStringLiteral("Data nascimento"), dataTermoTexto(d.nascimento));
    campoTermo(b, 116, y, 37, h, QStringLiteral("17"), QStringLiteral("Data da admissão"), dataTermoTexto(d.admissao));
    campoTermo(b, 153, y, 37, h, QStringLiteral("18"), QStringLiteral("Data da opção"), dataTermoTexto(d.opcao));
    y += h;
    campoTermo(b, 0, y, 24, h, QStringLiteral("19"), QStringLiteral("Data afastamento"), dataTermoTexto(d.demissao));
    campoTermo(b, 24, y, 26, h, QStringLiteral("20"), QStringLiteral("Maior remuneração"), moedaTermo(d.maiorRemuneracao),
               rp::Align::Right);
    // O modelo antigo só imprime o aviso quando difere da demissão.
    campoTermo(b, 50, y, 22, h, QStringLiteral("21"), QStringLiteral("Aviso prévio"),
               ImprimeDataAviso(d.avisoPrevio, d.demissao, false) ? dataTermoTexto(d.avisoPrevio) : QString());
    campoTermo(b, 72, y, 14, h, QStringLiteral("22"), QStringLiteral("Pens. Alim."), QStringLiteral("%"), rp::Align::Right);
    campoTermo(b, 86, y, 84, h, QStringLiteral("23"), QStringLiteral("Causa afastamento"), QString());
    textoTermo(b, 86.8, y + h - 4.2, 41, buf.campo23, 7);
    textoTermo(b, 128.5, y + h - 4.2, 41, buf.campo23B, 7);
    campoTermo(b, 170, y, 20, h, QStringLiteral("24"), QStringLiteral("Cód. Saque"), d.codigoSaque);
    y += h + 1;
    y = verbasTermo(b, y, QStringLiteral("DISCRIMINAÇÃO/RECIBO DAS VERBAS RESCISÓRIAS (Campos 25 a 50)"), buf);
    campoTermo(b, 0, y, 40, 14, QStringLiteral("51"), QStringLiteral("Data de homologação"), buf.dataHomologacao);
    campoTermo(b, 40, y, 70, 14, QStringLiteral("52"), QStringLiteral("Carimbo e assinatura do empregador/preposto"),
               d.razaoSocial);
    campoTermo(b, 110, y, 40, 14, QStringLiteral("53"), QStringLiteral("Impressão digital"), QString());
    textoTermo(b, 111, y + 3, 38, QStringLiteral("Empregado"), 5.5);
    campoTermo(b, 150, y, 40, 14, QStringLiteral("54"), QStringLiteral("Impressão digital"), QString());
    textoTermo(b, 151, y + 3, 38, QStringLiteral("responsável legal"), 5.5);
    y += 14;
    campoTermo(b, 0, y, 95, 10, QStringLiteral("55"), QStringLiteral("Assinatura do empregado"), QString());
    campoTermo(b, 95, y, 95, 10, QStringLiteral("56"), QStringLiteral("Assinatura do responsável legal"), QString());
    y += 11;
    faixaTermo(b, y, QStringLiteral("RECIBO DO FGTS"));
    y += 5;
    campoTermo(b, 0, y, 95, 12, QStringLiteral("57"), QStringLiteral("Carimbo e assinatura autorizada da empresa"), QString());
    campoTermo(b, 95, y, 40, 12, QStringLiteral("58"), QStringLiteral("Data da recepção pelo Banco"), QString());
    campoTermo(b, 135, y, 55, 12, QStringLiteral("59"), QStringLiteral("Sacador - Nome"), d.nome);
    y += 12;
    campoTermo(b, 0, y, 60, 16, QStringLiteral("60"), QStringLiteral("Carimbo da agência"), QString());
    textoTermo(b, 1, y + 3, 58, QStringLiteral("(norma CSA CIEF - 47/74)"), 5.5);
    campoTermo(b, 60, y, 44, 8, QStringLiteral("61"), QStringLiteral("Valor do saque - Depósitos"), QString());
    campoTermo(b, 104, y, 43, 8, QStringLiteral("62"), QStringLiteral("Juros e correção monetária"), QString());
    campoTermo(b, 147, y, 43, 8, QStringLiteral("63"), QStringLiteral("Total do saque"), QString());
    campoTermo(b, 60, y + 8, 65, 8, QStringLiteral("64"), QStringLiteral("Impressão Digital"), QString());
    textoTermo(b, 85, y + 8.3, 38, QStringLiteral("Sacador"), 5.5);
    campoTermo(b, 125, y + 8, 65, 8, QStringLiteral("65"), QStringLiteral("Impressão Digital"), QString());
    textoTermo(b, 150, y + 8.3, 38, QStringLiteral("Responsável Legal"), 5.5);
    y += 16;
    campoTermo(b, 0, y, 95, 10, QStringLiteral("66"), QStringLiteral("Assinatura do sacador"), QString());
    campoTermo(b, 95, y, 95, 10, QStringLiteral("67"), QStringLiteral("Assinatura do responsável legal"), QString());
    y += 11;
    campoTermo(b, 0, y, 190, 10, QString(), QStringLiteral("Autenticação"), QString());
    y += 11;
    tituloTermo(b, y, QStringLiteral("A ASSISTÊNCIA NA RESCISÃO É GRATUITA"), 9);
}

void termoNovo(rp::Band &b, const DadosTermo &d, const BufferTermo &buf)
{
    const double h = 8.5;
    tituloTermo(b, 0, QStringLiteral("TERMO DE RESCISÃO DE CONTRATO DE TRABALHO"));
    faixaTermo(b, 8, QStringLiteral("IDENTIFICAÇÃO DO EMPREGADOR"));
    double y = 13;
    campoTermo(b, 0, y, 50, h, QStringLiteral("01"), QStringLiteral("CNPJ/CEI"), d.cnpjCei);
    campoTermo(b, 50, y, 140, h, QStringLiteral("02"), QStringLiteral("Razão Social/Nome"), d.razaoSocial);
    y += h;
    QString endereco = d.endereco + QStringLiteral(", ") + d.numero;
    if (!d.complemento.isEmpty())
        endereco += QStringLiteral(" ") + d.complemento;
    campoTermo(b, 0, y, 120, h, QStringLiteral("03"), QStringLiteral("Endereço"), endereco);
    campoTermo(b, 120, y, 70, h, QStringLiteral("04"), QStringLiteral("Bairro"), d.bairro);
    y += h;
    campoTermo(b, 0, y, 60, h, QStringLiteral("05"), QStringLiteral("Município"), d.municipio);
    campoTermo(b, 60, y, 12, h, QStringLiteral("06"), QStringLiteral("UF"), d.uf);
    campoTermo(b, 72, y, 25, h, QStringLiteral("07"), QStringLiteral("CEP"), d.cep);
    campoTermo(b, 97, y, 30, h, QStringLiteral("08"), QStringLiteral("CNAE"), d.cnae);
    campoTermo(b, 127, y, 63, h, QStringLiteral("09"), QStringLiteral("CNPJ/CEI Tomador/Obra"), d.cnpjTomador);
    y += h + 0.5;
    faixaTermo(b, y, QStringLiteral("IDENTIFICAÇÃO DO TRABALHADOR"));
    y += 5;
    campoTermo(b, 0, y, 45, h, QStringLiteral("10"), QStringLiteral("PIS/PASEP"), d.pis);
    campoTermo(b, 45, y, 145, h, QStringLiteral("11"), QStringLiteral("Nome"), d.nomeCompleto);
    y += h;
    campoTermo(b, 0, y, 120, h, QStringLiteral("12"), QStringLiteral("Endereço"), d.enderecoFunc);
    campoTermo(b, 120, y, 70, h, QStringLiteral("13"), QStringLiteral("Bairro"), d.bairroFunc);
    y += h;
    campoTermo(b, 0, y, 55, h, QStringLiteral("14"), QStringLiteral("Município"), d.cidadeFunc);
    campoTermo(b, 55, y, 12, h, QStringLiteral("15"), QStringLiteral("UF"), d.ufFunc);
    campoTermo(b, 67, y, 25, h, QStringLiteral("16"), QStringLiteral("CEP"), d.cepFunc);
    campoTermo(b, 92, y, 60, h, QStringLiteral("17"), QStringLiteral("Carteira de Trabalho (n°/série/UF)"), ctpsTermo(d));
    campoTermo(b, 152, y, 38, h, QStringLiteral("18"), QStringLiteral("CPF"), d.cpf);
    y += h;
    campoTermo(b, 0, y, 40, h, QStringLiteral("19"), QStringLiteral("Data de nascimento"), dataTermoTexto(d.nascimento));
    campoTermo(b, 40, y, 150, h, QStringLiteral("20"), QStringLiteral("Nome da mãe"), d.nomeMae);
    y += h + 0.5;
    faixaTermo(b, y, QStringLiteral("DADOS DO CONTRATO"));
    y += 5;
    campoTermo(b, 0, y, 48, h, QStringLiteral("21"), QStringLiteral("Remuneração p/ fins rescisórios"),
               moedaTermo(d.maiorRemuneracao), rp::Align::Right);
    campoTermo(b, 48, y, 47, h, QStringLiteral("22"), QStringLiteral("Data de admissão"), dataTermoTexto(d.admissao));
    campoTermo(b, 95, y, 47, h, QStringLiteral("23"), QStringLiteral("Data do Aviso Prévio"),
               ImprimeDataAviso(d.avisoPrevio, d.demissao, d.imprimirDataAviso) ? dataTermoTexto(d.avisoPrevio)
                                                                                 : QString());
    campoTermo(b, 142, y, 48, h, QStringLiteral("24"), QStringLiteral("Data de afastamento"), dataTermoTexto(d.demissao));
    y += h;
    campoTermo(b, 0, y, 95, h, QStringLiteral("25"), QStringLiteral("Causa do afastamento"), buf.campo23 + buf.campo23B);
    campoTermo(b, 95, y, 30, h, QStringLiteral("26"), QStringLiteral("Cód. afastamento"), d.codigoAfastamento);
    campoTermo(b, 125, y, 30, h, QStringLiteral("27"), QStringLiteral("Pensão alim. (%)"), d.pensao);
    campoTermo(b, 155, y, 35, h, QStringLiteral("28"), QStringLiteral("Categ. do trabalhador"), d.tipoFgts);
    y += h + 0.5;
    y = verbasTermo(b, y, QStringLiteral("DISCRIMINAÇÃO DAS VERBAS RESCISÓRIAS"), buf);
    campoTermo(b, 0, y, 95, 16, QStringLiteral("56"), QStringLiteral("Local e data do recebimento"), d.localData);
    campoTermo(b, 95, y, 95, 16, QStringLiteral("57"), QStringLiteral("Carimbo e assinatura do empregador ou preposto"),
               QString());
    textoTermo(b, 96, y + 8, 93, d.respNome, 8);
    textoTermo(b, 96, y + 12, 93, d.respCargo + QStringLiteral(" - Doc.: ") + d.respCpf, 8);
    y += 16;
    campoTermo(b, 0, y, 95, 12, QStringLiteral("58"), QStringLiteral("Assinatura do trabalhador"), QString());
    campoTermo(b, 95, y, 95, 12, QStringLiteral("59"), QStringLiteral("Assinatura do responsável legal do trabalhador"),
               QString());
    y += 12;
    campoTermo(b, 0, y, 120, 30, QStringLiteral("60"), QStringLiteral("HOMOLOGAÇÃO"), QString());
    const QStringList homologacao = {
        QStringLiteral("Foi prestada, gratuitamente, assistência ao trabalhador, nos termos do"),
        QStringLiteral("art. 477,  §  1°,  da  Consolidação das Leis do Trabalho -  CLT,   sendo"),
        QStringLiteral("comprovado,  neste ato,  o efetivo pagamento das  verbas rescisórias"),
        QStringLiteral("acima especificadas.")};
    for (int i = 0; i < homologacao.size(); ++i)
        textoTermo(b, 1.5, y + 4 + i * 3.5, 117, homologacao[i], 7);
    textoTermo(b, 1.5, y + 24, 55, QStringLiteral("Local e data"), 6);
    textoTermo(b, 60, y + 24, 58, QStringLiteral("Carimbo e assinatura do assistente"), 6);
    campoTermo(b, 120, y, 35, 30, QStringLiteral("61"), QStringLiteral("Digital do trabalhador"), QString());
    campoTermo(b, 155, y, 35, 30, QStringLiteral("62"), QStringLiteral("Digital do responsável legal"), QString());
    y += 30;
    campoTermo(b, 0, y, 120, 16, QStringLiteral("63"), QStringLiteral("Identificação do órgão homologador"), QString());
    campoTermo(b, 120, y, 70, 16, QStringLiteral("64"), QStringLiteral("Recepção pelo Banco (data e carimbo)"), QString());
}

} // namespace

platform::report::Document DocumentoTermo(ModeloTermo modelo, const DadosTermo &dados, const BufferTermo &buffer)
{
    rp::Report r;
    r.title = QStringLiteral("TERMO DE RESCISÃO DE CONTRATO DE TRABALHO");
    r.page.leftMm = r.page.rightMm = 10;
    r.page.topMm = r.page.bottomMm = 8;
    rp::Band &b = r.detail();
    b.height = rp::mm(280);
    if (modelo == ModeloTermo::Antigo)
        termoAntigo(b, dados, buffer);
    else
        termoNovo(b, dados, buffer);
    return r.run();
}

} // namespace folha::rescisao
