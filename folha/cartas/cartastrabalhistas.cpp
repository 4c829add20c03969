// As cartas e avisos do departamento pessoal.
#include "folha/cartas/cartastrabalhistas.h"

#include "common/tabelas/camposfolha.h"
#include "folha/cartas/composicaocarta.h"
#include "folha/shell/competencia.h"

#include <algorithm>
#include <functional>

namespace folha::cartas {

namespace cf = folha::campos;
using namespace platform::report;

namespace {

const QString kRespMenor = QStringLiteral("RESPONSÁVEL QUANDO MENOR");
const QString kAssEmpregado = QStringLiteral("ASSINATURA DO EMPREGADO");

QString marcado(const ValoresCarta &v, const char *nome)
{
    return v.value(QString::fromLatin1(nome)) == u"S" ? QStringLiteral("X") : QString();
}

/// Um valor digitado sobre o traço de preencher à mão: vazio, o traço inteiro fica
/// para a caneta; o que falta do traço continua depois do valor.
QString sobreOTraco(const QString &valor, qsizetype traco)
{
    return valor + QString(std::max<qsizetype>(0, traco - valor.size()), u'_');
}

QString ctpsCarteira(const Registro &f)
{
    return f[cf::Carteira_Profissional] + u' ' + f[cf::Serie_da_CTPS];
}

QString dataDigitada(const ValoresCarta &v, const char *local, const char *dia, const char *mes, const char *ano)
{
    const auto t = [&](const char *n) { return v.value(QString::fromLatin1(n)); };
    return t(local) + QStringLiteral(", ") + t(dia) + QStringLiteral(" de ") + t(mes) + QStringLiteral(" de ")
           + t(ano);
}

/// Uma via de cada documento de duas vias.
using Via = std::function<void(ComposicaoCarta &)>;

void viaAdvertencia(ComposicaoCarta &c, const Registro &e, const Registro &f, const ValoresCarta &v)
{
    c.titulo(QStringLiteral("AVISO DE ADVERTÊNCIA AO EMPREGADO"));
    c.caixa(QStringLiteral("INCIDE EM FALTA GRAVE O EMPREGADO QUE, ADVERTIDO PELO EMPREGADOR, O RETRUCA DE MANEIRA "
                           "INSOLITA E DESRESPEITOSA."));
    c.linhaCentrada(QStringLiteral("D.J.U. 23-4-54 - Pag. 1.359"));
    c.linha(QStringLiteral("NOME ") + f[cf::Nome],
            QStringLiteral("CÓDIGO N.o ") + f[cf::Codigo_do_funcionario].trimmed());
    c.linha(QStringLiteral("SEÇÃO ") + f[cf::Setor], QStringLiteral("FUNÇÃO ") + f[cf::Cargo]);
    c.espaco(2);
    c.linha(QStringLiteral("Na conformidade da Consolidação das Leis do Trabalho, fica advertido pelas faltas abaixo "
                           "discriminadas:"));
    for (const char *n : {"Edit1", "Edit2", "Edit3"})
        c.linha(v.value(QString::fromLatin1(n)));
    c.espaco(2);
    c.linha(QStringLiteral("Não só esperamos  que tome  as  necessárias  providências a fim de que não se repitam as "
                           "irregularidades acima"));
    c.linha(QStringLiteral("discriminadas, como também  aproveitamos  para  esclarecer-lhe  que a repetição ou  prática "
                           "de outra prevista em"));
    c.linha(QStringLiteral("nossos regulamentos, ordens de serviços, comunicações, etc., irá contribuir "
                           "desfavoravelmente em seu  progresso"));
    c.linha(QStringLiteral("nessa firma, além de poder acarretar-lhe penalidades mais severas, conforme  preceitua as  "
                           "disposições do Artigo "));
    c.linha(QStringLiteral("482 e suas alíneas da Consolidação das Leis do Trabalho."), QStringLiteral("Atenciosamente"));
    c.assinaturaDireita(e[cf::Codigo].trimmed() + QStringLiteral(" - ") + e[cf::Razao_Social], 8);
    c.assinaturas({dataDigitada(v, "Edit4", "Edit5", "Edit6", "Edit7"), QStringLiteral("CIENTE DO EMPREGADO")}, 6);
}

void viaAvisoEmpregador(ComposicaoCarta &c, const Registro &e, const Registro &f, const ValoresCarta &v)
{
    c.titulo(QStringLiteral("AVISO PRÉVIO DO EMPREGADOR PARA DISPENSA DO EMPREGADO"));
    c.linha(QStringLiteral("Sr.(a) ") + f[cf::Nome], QStringLiteral("Ctps: ") + ctpsCarteira(f));
    c.espaco(2);
    c.linha(QStringLiteral("Pelo presente o (a) notificamos que a ") + v.value(QStringLiteral("Edit1"))
            + QStringLiteral(" dias da data da entrega deste, não mais"));
    c.linha(QStringLiteral("serão  utilizados  os  seus  serviços  pela  nossa  firma, e por isso vimos  avisá-lo (a), "
                           "nos  termos e para os"));
    c.linha(QStringLiteral("efeitos do disposto no Art. 487, item II - Cap. VI - Título IV, do Decreto Lei no. 5.452, "
                           "de 1o. de maio de 1943"));
    c.linha(QStringLiteral("(CONSOLIDAÇÃO DAS LEIS DO TRABALHO)."));
    c.linha(QStringLiteral("Pedimos a devolução da presente com o seu \"CIENTE\" e \"OPÇÃO\" abaixo."));
    c.linhaDireita(QStringLiteral("Atenciosamente"));
    c.assinaturaDireita(e[cf::Razao_Social], 6);
    c.espaco(2);
    c.titulo(QStringLiteral("CIENTE E OPÇÃO (Lei No. 7093/83)"));
    c.linha(QStringLiteral("Declaro-me ciente, exercendo a opção por "),
            QStringLiteral("[") + marcado(v, "CheckBox1") + QStringLiteral("] = redução de 2 (duas) horas diárias."));
    c.linha(QString(), QStringLiteral("[") + marcado(v, "CheckBox2") + QStringLiteral("] = falta de ")
                           + sobreOTraco(v.value(QStringLiteral("Edit2")), 5) + QStringLiteral(" dias corridos"));
    c.linha(sobreOTraco(v.value(QStringLiteral("Edit4")), 6) + QStringLiteral(" / ")
            + sobreOTraco(v.value(QStringLiteral("Edit5")), 6) + QStringLiteral(" / ")
            + sobreOTraco(v.value(QStringLiteral("Edit6")), 6));
    c.assinaturas({QString(), QString()}, 6);
    c.rodapeAssinaturas({kRespMenor, kAssEmpregado});
}

void viaAvisoEmpregado(ComposicaoCarta &c, const Registro &e, const Registro &f, const ValoresCarta &v)
{
    c.titulo(QStringLiteral("AVISO PRÉVIO DE EMPREGADO PARA RETIRAR-SE DO SERVIÇO"));
    c.linha(dataDigitada(v, "Edit4", "Edit5", "Edit6", "Edit7"));
    c.espaco(2);
    c.linha(QStringLiteral("A ") + e[cf::Razao_Social]);
    c.linha(QStringLiteral("Rua ") + e[cf::Endereco], QStringLiteral("N.o ") + e[cf::Numero]);
    c.espaco(2);
    // O decreto da CLT é o 5.452, como no aviso do empregador.
    c.linha(QStringLiteral("De  acordo   com  o  disposto   no   artigo   487.o  do  Decreto-Lei   n.o 5.452  de  1.o  "
                           "de  maio  de  1943 "));
    c.linha(QStringLiteral("(CONSOLIDAÇÃO DAS LEIS DO TRABALHO), venho comunicar Vv. Ss. que a partir de ")
            + v.value(QStringLiteral("Edit1")));
    c.linha(QStringLiteral("dias da data da entrega deste aviso, deixarei os serviços desta firma, por minha livre e "
                           "expontânea vontade"));
    c.linha(QStringLiteral("e solicito o favor de mandarem confirmar o seu recebimento para seu governo."));
    c.linhaDireita(QStringLiteral("Atenciosas Saudações"));
    c.assinaturaDireita(f[cf::Nome], 6);
    c.linhaDireita(QStringLiteral("Ctps: ") + ctpsCarteira(f));
    c.assinaturas({QString(), QString()}, 6);
    c.rodapeAssinaturas({kRespMenor, kAssEmpregado});
}

void viaDispensa(ComposicaoCarta &c, const Registro &e, const Registro &f, const ValoresCarta &v)
{
    c.titulo(QStringLiteral("COMUNICADO DE DISPENSA COM JUSTA CAUSA"));
    c.linha(e[cf::Municipio] + QStringLiteral(", ") + v.value(QStringLiteral("Edit4")) + QStringLiteral(" de ")
            + v.value(QStringLiteral("Edit5")) + QStringLiteral(" de ") + v.value(QStringLiteral("Edit6")));
    c.espaco(2);
    c.linha(QStringLiteral("Func.: ") + f[cf::Nome]);
    c.linha(QStringLiteral("CTPS: ") + ctpsCarteira(f));
    c.espaco(2);
    c.linha(QStringLiteral("Servimo-nos da presente para informa-lhe que, a partir desta data V.Sa. está dispensado "
                           "por justa causa em"));
    c.linha(QStringLiteral("razão de falta grave praticada, consistente em:"));
    c.linha(v.value(QStringLiteral("EdtMotivoLinha1")));
    c.linha(v.value(QStringLiteral("EdtMotivoLinha2")));
    c.linhaDireita(QStringLiteral("Atenciosamente,"));
    c.assinaturaDireita(e[cf::Razao_Social], 6);
    c.assinaturas({QString(), QString()}, 6);
    c.rodapeAssinaturas({kRespMenor, kAssEmpregado});
}

const QString kDemissao1 = QStringLiteral(
    "Através deste e por motivo particular, venho apresentar a V.Sa. em carater definitivo e irrevogável, o meu pedido "
    "de demissão do emprego que ocupo nesta empresa.");
const QString kDemissao2 = QStringLiteral(
    "Tendo interesse em retirar-me do serviço imediatamente, solicito de V.Sa. a dispensa de quaisquer formalidades, "
    "especialmente do aviso prévio legal.");

void viaDemissao(ComposicaoCarta &c, const Registro &e, const Registro &f, const ValoresCarta &v, bool segunda)
{
    c.titulo(QStringLiteral("PEDIDO DE DEMISSÃO"));
    c.linha(dataDigitada(v, "EdtLcal", "EdtDia", "EdtMes", "EdtAno"));
    c.espaco(2);
    c.linha(QStringLiteral("A ") + e[cf::Razao_Social]);
    c.linha(QStringLiteral("Rua ") + e[cf::Endereco], QStringLiteral("N.o ") + e[cf::Numero]);
    c.espaco(3);
    if (segunda) {
        c.paragrafo(QStringLiteral("     ") + kDemissao1);
        c.paragrafo(QStringLiteral("     ") + kDemissao2);
    } else {
        c.paragrafo(kDemissao1 + u' ' + kDemissao2);
    }
    c.assinaturaDireita(f[cf::Nome], 10);
    c.linhaDireita(QStringLiteral("Ctps: ") + ctpsCarteira(f));
    c.assinaturas({QString(), QString()}, 6);
    c.rodapeAssinaturas({kRespMenor, kAssEmpregado});
}

/// Duas vias numa página Carta, separadas por uma linha de corte.
Document duasVias(const QString &titulo, const QDateTime &agora, const Via &primeira, const Via &segunda)
{
    Report r;
    PrepararPagina(r, titulo, agora, Paper::Letter);
    Band &b = r.titleBand();
    b.height = mm(250);
    ComposicaoCarta c1(b, 0, 190);
    primeira(c1);
    b.addLine(mmRect(0, 124, 190, 0), 0.3);
    ComposicaoCarta c2(b, 128, 190);
    segunda(c2);
    return r.run();
}

// ---------------------------------------------------------------------------------------
// As cartas em A4, uma via.

void identificacao(ComposicaoCarta &c, const Registro &f, const QString &nome, const QString &direita = {})
{
    c.linha(nome + u' ' + f[cf::Nome], direita);
    c.linha(QStringLiteral("CTPS: ") + LinhaCtps(f));
    c.linha(QStringLiteral("CI: ") + f[cf::RG]);
    c.espaco(6);
}

Document umaVia(const QString &titulo, const QDateTime &agora, const Via &via)
{
    Report r;
    PrepararPagina(r, titulo, agora, Paper::A4);
    Band &b = r.titleBand();
    b.height = mm(260);
    ComposicaoCarta c(b, 0, 180);
    via(c);
    return r.run();
}

/// As cartas em A4 assinadas pela empresa: identificação, parágrafos, local e data.
Document cartaDaEmpresa(const QString &tituloRelatorio, const QString &titulo, const Registro &e, const Registro &f,
                        const ValoresCarta &v, const QDateTime &agora, const QString &rotuloNome,
                        const QString &direitaNome, const QStringList &paragrafos)
{
    return umaVia(tituloRelatorio, agora, [&](ComposicaoCarta &c) {
        c.titulo(titulo);
        identificacao(c, f, rotuloNome, direitaNome);
        for (const QString &p : paragrafos)
            c.paragrafo(p);
        c.espaco(6);
        c.linha(v.value(QStringLiteral("EdtLocalData")));
        c.assinaturas({e[cf::Razao_Social]}, 15);
    });
}

} // namespace

DataEmissao DataDoAvisoPrevio(const Registro &funcionario)
{
    const QString t = funcionario[cf::Data_inicial_Aviso_Previo].trimmed();
    if (t.size() < 10)
        return {};
    return {t.mid(0, 2), t.mid(3, 2), t.mid(6, 4)};
}

QString LinhaCtps(const Registro &f)
{
    const QString ctps2 = f[cf::Ctps2].trimmed();
    const QString numero = ctps2.isEmpty() ? f[cf::Carteira_Profissional] : f[cf::Ctps2];
    return numero + QStringLiteral(" - ") + f[cf::Serie_da_CTPS] + u' ' + f[cf::UF_da_CTPS];
}

QString LocalEData(const Registro &empresa, const QDate &hoje)
{
    return empresa[cf::Municipio] + u'-' + empresa[cf::UF] + QStringLiteral(", ") + shell::DataPorExtenso(hoje) + u'.';
}

QString CidadeEData(const Registro &empresa, const QDate &hoje)
{
    return empresa[cf::Municipio] + QStringLiteral(", ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

QString MensagemSemDependente() { return QStringLiteral("Este funcionário não tem dependente"); }

std::vector<std::pair<QString, QString>> ParesTermoSalarioFamilia(const std::vector<Registro> &dependentes)
{
    const auto verdadeiro = [](const QString &s) { return s.trimmed().compare(u"True", Qt::CaseInsensitive) == 0; };
    std::vector<std::pair<QString, QString>> pares;
    for (const Registro &d : dependentes) {
        if (!verdadeiro(d[cf::Cota_SF]))
            continue;
        if (pares.size() == 10)
            break;
        pares.emplace_back(verdadeiro(d[cf::Situacao]) ? std::make_pair(d[cf::Nome], d[cf::Data_de_Nascimento])
                                                       : std::make_pair(QString(), QString()));
    }
    if (pares.empty())
        return pares;
    pares.resize(10);
    return pares;
}

namespace {

Document termoSalarioFamilia(const Registro &e, const Registro &f, const ValoresCarta &v, const QDateTime &agora,
                             const std::vector<Registro> &dependentes)
{
    Report r;
    PrepararPagina(r, QStringLiteral("Termo de Resp. Sal. Família"), agora, Paper::Letter);
    Band &b = r.titleBand();
    b.height = mm(250);
    ComposicaoCarta c(b, 0, 190);
    // O título sublinhado e a portaria em negrito.
    Element &titulo = b.addLabel(mmRect(0, 0, 190, 7), QStringLiteral("TERMO DE RESPONSABILIDADE"), Align::Center);
    titulo.font = defaultFont(13);
    titulo.font.setBold(true);
    titulo.font.setUnderline(true);
    c.espaco(10);
    Element &portaria = b.addLabel(mmRect(0, c.y(), 190, 5),
                                   QStringLiteral("(CONCESSÃO DE SALÁRIO - FAMÍLIA - PORTARIA Nº MPAS - 3.040/82) "),
                                   Align::Center);
    portaria.font = defaultFont(10);
    portaria.font.setBold(true);
    c.espaco(5);
    c.espaco(3);
    c.linha(QStringLiteral("Empresa:"), QStringLiteral("Matrícula:"));
    c.linha(e[cf::Razao_Social]);
    c.linha(QStringLiteral("Nome do segurado:"));
    c.linha(f[cf::Nome]);
    c.linha(QStringLiteral("CTPS ou doc. identidade:"));
    c.linha(f[cf::Carteira_Profissional] + u' ' + f[cf::Serie_da_CTPS] + u' ' + f[cf::UF_da_CTPS]);
    c.espaco(3);
    c.linhaEnfatizada(QStringLiteral("     NOME DO FILHO"), QStringLiteral("DATA DO NASCIMENTO"), 10, true);
    const QString beneficiarios = QStringLiteral("BENEFICIÁRIOS");
    for (const auto &[nome, nascimento] : ParesTermoSalarioFamilia(dependentes))
        c.linha(QStringLiteral("     ") + nome, nascimento);
    // As letras de "BENEFICIÁRIOS" descem pela margem dos pares.
    for (int i = 0; i < beneficiarios.size(); ++i)
        b.addLabel(mmRect(0, 50 + i * 3.8, 4, 4), beneficiarios.mid(i, 1)).font.setBold(true);
    c.espaco(8);
    for (const char16_t *l :
         {u"Pelo   presente   TERMO  DE  RESPONSABILIDADE  declaro  estar  ciente  de  que  deverei",
          u"comunicar de imediato a  ocorrência  dos  seguintes  fatos  ou  ocorrências  que  determinam a  perda do",
          u"direito ao salário família:", u"- ÓBITO DE FILHO:", u"- CESSAÇÃO DA INVALIDEZ DE FILHO INVÁLIDO",
          u"- SETENÇA  JUDICIAL  QUE   DETERMINE  O  PAGAMENTO  A  OUTREM  (casos",
          u"de desquite ou separação, abandono de filho ou perda do pátrio poder).",
          u"Estou  ciente,  ainda,  de que  a  falta  de  cumprimento do compromisso ora assumido, além",
          u"de obrigar à devolução das importâncias recebidas indevidamente,sujeitar-me-á às penalidades previstas",
          u"no  art.  171  do  Código  Penal  e  à  rescisão  do  contrato  de  trabalho, por justa causa, nos termos do",
          u"art. 482 da Consolidação das Leis do Trabalho."})
        c.linha(QString::fromUtf16(l));
    c.espaco(4);
    // A caixa da impressão digital, à direita, da legenda à linha da assinatura.
    b.addBox(mmRect(114, c.y() + 5.5, 40, 24));
    c.linhaEnfatizada(QStringLiteral("Local e data:"), QStringLiteral("IMPRESSÃO DIGITAL"), 8, true);
    c.linha(v.value(QStringLiteral("Edit1")));
    c.espaco(4);
    c.linhaEnfatizada(QStringLiteral("Assinatura:"), {}, 8, true);
    c.espaco(6);
    c.linhaEnfatizada(QStringLiteral("1º Via: Empresa     2º Via: Segurado"), {}, 6.5, true);
    return r.run();
}

Document reciboCtps(const Registro &e, const Registro &f, const ValoresCarta &v, const QDateTime &agora)
{
    const bool entrega = v.value(QStringLiteral("Finalidade")) != u"1";
    return umaVia(QStringLiteral("Recibo de Entrega/Devolução de CTPS"), agora, [&](ComposicaoCarta &c) {
        c.titulo(entrega ? QStringLiteral("RECIBO DE ENTREGA DA CARTEIRA PROFISSIONAL")
                         : QStringLiteral("RECIBO DE DEVOLUÇÃO DA CARTEIRA PROFISSIONAL"));
        c.linha(QStringLiteral("Empresa: ") + e[cf::Razao_Social]);
        c.linha(QStringLiteral("Endereço: ") + e[cf::Endereco] + QStringLiteral(", ") + e[cf::Numero]
                + QStringLiteral(" - ") + e[cf::Municipio]);
        c.linha(QStringLiteral("Func.: ") + f[cf::Codigo_do_funcionario].trimmed() + QStringLiteral(" - ") + f[cf::Nome],
                QStringLiteral("Ctps: ") + f[cf::Carteira_Profissional] + QStringLiteral(" / ") + f[cf::Serie_da_CTPS]
                    + QStringLiteral(" / ") + f[cf::UF_da_CTPS]);
        c.linha(QStringLiteral("Motivo: Anotação de ") + v.value(QStringLiteral("CmBxMotivoAnotacao")));
        c.espaco(4);
        c.paragrafo(entrega ? QStringLiteral("Pelo motivo acima citado e de acordo com o artigo 25 da Consolidação das "
                                             "Leis do Trabalho, declaramos ter recebido deste(a) funcionário(a), nesta "
                                             "data, a Carteira Profissional acima identificada.")
                            : QStringLiteral("Pelo motivo acima citado e de acordo com o artigo 25 da Consolidação das "
                                             "Leis do Trabalho, declaro ter recebido desta empresa, nesta data, a "
                                             "Carteira Profissional acima identificada, de minha titularidade."));
        c.espaco(4);
        c.linhaCentrada(v.value(QStringLiteral("EdtLocalData")));
        c.assinaturas({e[cf::Razao_Social], f[cf::Nome]}, 15);
        c.rodapeAssinaturas({QStringLiteral("Empregador(a)"), QStringLiteral("Empregado(a)")});
    });
}

Document autorizacaoNumerario(const Registro &e, const ValoresCarta &v, const QDateTime &agora)
{
    const auto x = [&v](const char *n) { return v.value(QString::fromLatin1(n)); };
    Report r;
    PrepararPagina(r, QStringLiteral("Autorização transf. numerário"), agora, Paper::Letter);
    // A margem de cima, em milímetros, vem da janela (papel timbrado); fora de 0 a 200, 10.
    bool ok = false;
    const int margem = x("MargemTopo").trimmed().toInt(&ok);
    r.page.topMm = ok && margem >= 0 && margem <= 200 ? margem : 10;
    Band &b = r.titleBand();
    b.height = mm(150);
    ComposicaoCarta c(b, 0, 190);
    c.linhaDireita(x("EdtLcalDt"));
    c.espaco(8);
    c.linha(QStringLiteral("Ao"));
    c.linha(x("EdtBnco"));
    c.linha(x("EdtEdrcBnco"));
    c.linha(x("EdtGrnt"));
    c.espaco(6);
    c.linha(QStringLiteral("Ref.: ") + x("EdtRfrn"));
    c.espaco(6);
    c.paragrafo(QStringLiteral("Serve a presente para autorizar a transferência de numerário de nossa conta corrente de "
                               "nº ")
                + x("EdtCtaCrrt")
                + QStringLiteral(", neste banco para as contas correntes de nossos funcionários no dia ") + x("EdtDtTrsf")
                + QStringLiteral(", para efeito de pagamento dos salários, conforme relação anexa."));
    c.paragrafo(QStringLiteral("Sendo só pelo momento, agradecemos antecipadamente a atenção dispensada para o caso, "
                               "colocando-nos ao inteiro dispor para qualquer esclarecimento que se faça necessário."));
    c.espaco(6);
    c.linha(QStringLiteral("Atenciosamente,"));
    c.assinaturas({e[cf::Razao_Social]}, 20);
    return r.run();
}

} // namespace

Document ImprimirCarta(TipoCarta tipo, const Registro &e, const Registro &f, const ValoresCarta &v,
                       const QDateTime &agora, const std::vector<Registro> &dependentes)
{
    if (tipo == TipoCarta::TermoSalarioFamilia)
        return termoSalarioFamilia(e, f, v, agora, dependentes);
    if (tipo == TipoCarta::ReciboCtps)
        return reciboCtps(e, f, v, agora);
    if (tipo == TipoCarta::AutorizacaoNumerario)
        return autorizacaoNumerario(e, v, agora);
    const auto vias = [&](const QString &titulo, void (*via)(ComposicaoCarta &, const Registro &, const Registro &,
                                                             const ValoresCarta &)) {
        const Via umaDelas = [&](ComposicaoCarta &c) { via(c, e, f, v); };
        return duasVias(titulo, agora, umaDelas, umaDelas);
    };
    const auto campo = [&v](const char *nome) { return v.value(QString::fromLatin1(nome)); };
    switch (tipo) {
    case TipoCarta::Advertencia:
        // O título é o assunto do email enviado pela visualização: nenhuma carta sem ele.
        return vias(QStringLiteral("Advertência"), viaAdvertencia);
    case TipoCarta::AvisoEmpregador:
        return vias(QStringLiteral("Aviso prévio empregador"), viaAvisoEmpregador);
    case TipoCarta::AvisoEmpregado:
        return vias(QStringLiteral("Aviso prévio empregado"), viaAvisoEmpregado);
    case TipoCarta::DispensaJustaCausa:
        return vias(QStringLiteral("Aviso prévio empregado"), viaDispensa);
    case TipoCarta::PedidoDemissao:
        return duasVias(
            QStringLiteral("Pedido de demissão"), agora, [&](ComposicaoCarta &c) { viaDemissao(c, e, f, v, false); },
            [&](ComposicaoCarta &c) { viaDemissao(c, e, f, v, true); });
    case TipoCarta::AbonoPecuniario:
        return umaVia(QStringLiteral("Requerimento de Abono Pecuniário de Férias"), agora, [&](ComposicaoCarta &c) {
            c.titulo(QStringLiteral("REQUERIMENTO DE ABONO PECUNIÁRIO DE FÉRIAS "));
            c.linha(QStringLiteral("De: ") + f[cf::Nome], QStringLiteral("CTPS: ") + LinhaCtps(f));
            c.linha(QStringLiteral("Para: ") + e[cf::Razao_Social]);
            c.espaco(6);
            c.paragrafo(QStringLiteral("Nos termos do art. 143 da CLT, venho requerer a conversão de 1/3 do meu período "
                                       "de férias em abono pecuniário."));
            c.paragrafo(QStringLiteral("A presente solicitação está sendo feita dentro do prazo legal, ou seja, até "
                                       "quinze dias antes do término do período aquisitivo, nos termos do § 1º do "
                                       "artigo 143 da CLT. "));
            c.paragrafo(QStringLiteral("Sem mais, assino o presente."));
            c.espaco(6);
            c.linha(campo("EdtLocalData"), QStringLiteral("CIENTE DA EMPRESA:"));
            c.linha(QString(), QStringLiteral("Data ___/___/_____"));
            c.assinaturas({f[cf::Nome], e[cf::Razao_Social]}, 15);
        });
    case TipoCarta::Preposto:
        return cartaDaEmpresa(QStringLiteral("Carta de Preposto"), QStringLiteral("CARTA DE PREPOSTO"), e, f, v, agora,
                              QStringLiteral("Nome/Preposto:"), QString(),
                              {QStringLiteral("Por meio da presente, nomeamos na qualidade de preposto o funcionário "
                                              "acima identificado para fins de nos representar na audiência a ser "
                                              "realizada em ")
                               + campo("EdtDadosProcesso")});
    case TipoCarta::AbandonoEmprego:
        return cartaDaEmpresa(
            QStringLiteral("Carta de Abandono de Emprego"), QStringLiteral("CARTA DE ABANDONO DE EMPREGO"), e, f, v,
            agora, QStringLiteral("Nome:"), QStringLiteral("Ausência injustificada desde: ") + campo("EdtDtAusencia"),
            {QStringLiteral("Informamos que V.S. vem continuamente se ausentando de seus serviços, causando problemas e "
                            "transtornos, vez que sua função é de alta responsabilidade, não havendo outro funcionário "
                            "que o possa substituir."),
             QStringLiteral("Em razão disso, venho por meio desta solicitar o seu retorno imediato ao trabalho, sob o "
                            "risco de se caracterizar o abandono de emprego, motivando a rescisão do contrato de "
                            "trabalho por justa causa, conforme o art. 482 da CLT.")});
    case TipoCarta::ConvocacaoHomologacao:
        return cartaDaEmpresa(QStringLiteral("Convocação para Homologação"),
                              QStringLiteral("CONVOCAÇÃO PARA HOMOLOGAÇÃO DE RESCISÃO"), e, f, v, agora,
                              QStringLiteral("Nome:"), QString(),
                              {QStringLiteral("Com a finalidade de homologar a sua rescisão de contrato de trabalho com "
                                              "esta empresa, vimos informar que V.S. deverá comparecer em ")
                               + campo("EdtDados")});
    case TipoCarta::Suspensao:
    case TipoCarta::TermoSalarioFamilia:
    case TipoCarta::ReciboCtps:
    case TipoCarta::AutorizacaoNumerario:
        break;
    }
    return umaVia(QStringLiteral("Carta de Suspensão de Funcionário"), agora, [&](ComposicaoCarta &c) {
        c.titulo(QStringLiteral("COMUNICADO DE SUSPENSÃO"));
        identificacao(c, f, QStringLiteral("Nome:"), QStringLiteral("Suspensão por: ") + campo("EdtQtdeDias"));
        c.paragrafo(QStringLiteral("Através desta, fica o(a) Sr.(a), funcionário desta empresa, suspenso(a) pelo prazo "
                                   "acima informado, a contar de hoje, de acordo com a C.L.T. (CONSOLIDAÇÃO DAS LEIS DO "
                                   "TRABALHO), pelo seguinte motivo:"));
        c.paragrafo(campo("EdtMotivo"), false);
        c.paragrafo(QStringLiteral("Lembramos ao(a) senhor(a) que esta prática pode constituir em rescisão de contrato "
                                   "de trabalho por justa causa, conforme a C.L.T."));
        c.paragrafo(QStringLiteral("Não há vontade, por parte de nossa empresa, chegarmos a este final, e estamos "
                                   "dando-lhe oportunidade para que seu ato não se repita."));
        c.paragrafo(QStringLiteral("Solicitamos a não reincidência do fato, para que não sejam tomadas as medidas "
                                   "contidas na C.L.T."));
        c.paragrafo(QStringLiteral("Sem mais, e em cumprimento da Lei, solicitamos que firme o recebimento desta."));
        c.espaco(4);
        c.linha(campo("EdtLocalData"));
        c.assinaturas({e[cf::Razao_Social], f[cf::Nome]}, 15);
        c.assinaturas({QStringLiteral("Nome:")}, 12);
        c.linhaCentrada(QStringLiteral("Responsável quando menor"));
        c.espaco(4);
        c.linha(QStringLiteral("Testemunhas:"));
        c.assinaturas({QStringLiteral("Nome:"), QStringLiteral("Nome:")}, 10);
        c.rodapeAssinaturas({QStringLiteral("RG:"), QStringLiteral("RG:")});
    });
}

} // namespace folha::cartas
