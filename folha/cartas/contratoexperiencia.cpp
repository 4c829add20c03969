// O contrato de trabalho a título de experiência.
#include "folha/cartas/contratoexperiencia.h"

#include "common/regras/valorporextenso.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cartas/composicaocarta.h"

namespace folha::cartas {

namespace cf = folha::campos;
using namespace platform::report;

namespace {

bool masculino(const Registro &f)
{
    const QString s = f[cf::Sexo_Masculino].trimmed();
    return s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || s == u"1" || s == u"S";
}

/// Dia, mês e ano de uma data dd/mm/aaaa, nos três campos dados.
void partesDaData(ValoresCarta &v, const QString &data, const char *dia, const char *mes, const char *ano)
{
    const QString t = data.trimmed();
    const bool ok = t.size() >= 10;
    v.insert(QString::fromLatin1(dia), ok ? t.mid(0, 2) : QString());
    v.insert(QString::fromLatin1(mes), ok ? t.mid(3, 2) : QString());
    v.insert(QString::fromLatin1(ano), ok ? t.mid(6, 4) : QString());
}

} // namespace

std::pair<QString, QString> ExtensoEmDuasLinhas(const QString &extenso)
{
    QString primeira = extenso;
    QString segunda;
    for (qsizetype i = 44; i < 89 && i < extenso.size(); ++i) {
        if (extenso.at(i) == u' ') {
            primeira = extenso.left(i + 1);
            segunda = extenso.mid(i + 1, 400);
            break;
        }
    }
    QString semBrancos = primeira;
    while (semBrancos.startsWith(u' '))
        semBrancos.remove(0, 1);
    if (semBrancos.startsWith(QStringLiteral("e ")))
        primeira = semBrancos.mid(2);
    return {primeira, segunda};
}

QString PalavraPeriodoPagamento(const QString &tipoPagamento)
{
    static const QStringList palavras = {QStringLiteral("mês"),  QStringLiteral("quinzena"), QStringLiteral("semana"),
                                         QStringLiteral("dia"),  QStringLiteral("hora"),     QStringLiteral("tarefa")};
    bool ok = false;
    const int tipo = tipoPagamento.trimmed().toInt(&ok);
    return ok && tipo >= 1 && tipo <= palavras.size() ? palavras.at(tipo - 1) : QString();
}

ValoresCarta CamposContratoExperiencia(const Registro &e, const Registro &f, QString *aviso)
{
    ValoresCarta v;
    v.insert(QStringLiteral("EditFuncao1"), f[cf::Cargo]);
    v.insert(QStringLiteral("EditFuncao2"), QString());
    v.insert(QStringLiteral("EditSecao"), f[cf::Setor]);
    const auto salario = platform::text::Currency::parse(f[cf::Salario_Contratual].trimmed().toStdString())
                             .value_or(platform::text::Currency());
    v.insert(QStringLiteral("EditSalario"),
             QString::number(salario.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    QString extenso;
    if (auto r = comum::ValorPorExtenso(salario); r)
        extenso = *r;
    else if (aviso)
        *aviso = r.error().message;
    const auto [linha1, linha2] = ExtensoEmDuasLinhas(extenso);
    v.insert(QStringLiteral("EditSalarioExtenso1"), linha1);
    v.insert(QStringLiteral("EditSalarioExtenso2"), linha2);
    v.insert(QStringLiteral("EditPorMes"), PalavraPeriodoPagamento(f[cf::Tipo_Pagamento]));
    QString horario = QStringLiteral("Das ") + f[cf::Horario_de] + QStringLiteral(" às ") + f[cf::Horario_a];
    const bool intervalo = !f[cf::Intervalo_de].trimmed().isEmpty();
    if (intervalo)
        horario += QStringLiteral(" com intervalo das ") + f[cf::Intervalo_de] + QStringLiteral(" às ")
                   + f[cf::Intervalo_a] + QStringLiteral(" para");
    v.insert(QStringLiteral("EditHorario1"), horario);
    // Sem intervalo, a segunda linha do horário fica vazia (também depois de outro empregado).
    v.insert(QStringLiteral("EditHorario2"), intervalo ? QStringLiteral("repouso ou alimentação") : QString());
    partesDaData(v, f[cf::Data_de_admissao], "EditPartirDia", "EditPartirMes", "EditPartirAno");
    partesDaData(v, f[cf::Fim_de_contrato_a_prazo], "EditVencendoDia", "EditVencendoMes", "EditVencendoAno");
    v.insert(QStringLiteral("EditData"), e[cf::Municipio] + QStringLiteral(", ") + f[cf::Data_de_admissao]);
    return v;
}

QString CorpoContrato(const Registro &e, const Registro &f, const ValoresCarta &c)
{
    const bool m = masculino(f);
    const QString designacao = m ? QStringLiteral("\"Empregado\"") : QStringLiteral("\"Empregada\"");
    const QString sujeito = m ? QStringLiteral("O empregado") : QStringLiteral("A empregada");
    const QString tratamento = m ? QStringLiteral("o Sr.") : QStringLiteral("a Sra.");
    const QString participio = m ? QStringLiteral("chamado") : QStringLiteral("chamada");
    const auto x = [&c](const char *nome) { return c.value(QString::fromLatin1(nome)); };

    QString t = QStringLiteral("         Por este instrumento particular, que entre si fazem a firma ")
                + e[cf::Razao_Social] + QStringLiteral(", com sede nesta cidade à rua ") + e[cf::Endereco]
                + QStringLiteral(", ") + e[cf::Numero] + QStringLiteral(" - ");
    if (!e[cf::Complemento].trimmed().isEmpty())
        t += e[cf::Complemento] + QStringLiteral(" - ");
    t += e[cf::Bairro] + QStringLiteral(" - ") + e[cf::Municipio] + u'/' + e[cf::UF] + QStringLiteral(", Cep: ")
         + e[cf::Cep] + QStringLiteral(", neste ato denominada simplesmente \"Empregadora\", e de outro lado ")
         + tratamento + u' ' + f[cf::Nome] + QStringLiteral(", com Carteira Profissional nº ")
         + f[cf::Carteira_Profissional] + QStringLiteral(" série ") + f[cf::Serie_da_CTPS] + u'/' + f[cf::UF_da_CTPS]
         + QStringLiteral(" com inscrição no CPF sob nº ") + f[cf::CPF] + QStringLiteral(" e Pis/Pasep nº ")
         + f[cf::PIS_PASEP] + QStringLiteral(" residente à ") + f[cf::Endereco] + QStringLiteral(", doravante ")
         + participio + QStringLiteral(" simplesmente ") + designacao
         + QStringLiteral(", firmam o presente contrato individual de trabalho, em  carácter  de  experiência, "
                          "conforme a letra \"c\" do parágrafo 2º do Artigo 443 da Consolidação das leis do Trabalho, "
                          "mediante as seguintes condições: \n");
    t += QStringLiteral("              .                              .                             .\n1. ") + sujeito
         + QStringLiteral(" trabalhará para a empregadora, exercendo as funções de ") + x("EditFuncao1") + u' '
         + x("EditFuncao2") + QStringLiteral(" na seção ") + x("EditSecao") + QStringLiteral(" percebendo o salário de R$ ")
         + x("EditSalario") + QStringLiteral(" (") + x("EditSalarioExtenso1") + u' ' + x("EditSalarioExtenso2")
         + QStringLiteral(") por ") + x("EditPorMes") + QStringLiteral(";\n2. O horário a ser obedecido será o seguinte: ")
         + x("EditHorario1") + u' ' + x("EditHorario2") + QStringLiteral("\n3. Este contrato tem início a partir de ")
         + x("EditPartirDia") + QStringLiteral(" de ") + x("EditPartirMes") + QStringLiteral(" de ") + x("EditPartirAno")
         + QStringLiteral(" vencendo-se em ") + x("EditVencendoDia") + QStringLiteral(" de ") + x("EditVencendoMes")
         + QStringLiteral(" de ") + x("EditVencendoAno")
         + QStringLiteral(", podendo ser prorrogado, obedecido o disposto no Parágrafo Único do Artigo 445 da CLT.\n4. ")
         + sujeito
         + QStringLiteral(" compromete-se a trabalhar em regime de compensação e de prorrogação de horas, inclusive em "
                          "período noturno, sempre que as necessidades assim exigirem, observadas as formalidades "
                          "legais.\n5. Obriga-se também, além de executar com dedicação e lealdade o seu serviço, a "
                          "cumprir o Regulamento Interno da Empregadora, as instruções de sua administração e as ordens "
                          "de seus  chefes e superiores hierárquicos, relativas às peculiariedades dos serviços que lhe "
                          "forem confiados.\n6. Aplicam-se a este contrato todas as normas em vigor, relativas aos "
                          "contratos a prazo determinado, devendo sua rescisão antecipada, por justa causa, obedecer ao "
                          "disposto nos artigos 482 e 483 da C.L.T., conforme o caso;                             .      "
                          "                       .\n");
    t += QStringLiteral("7. Vencido o período experimental e continuando ") + sujeito.toLower()
         + QStringLiteral(" a prestar serviços a empregadora, por tempo indeterminado, ficam prorrogadas todas as "
                          "cláusulas aqui estabelecidas, enquanto não rescindir o contrato de trabalho.\n       .");
    return t;
}

Document ContratoExperiencia(const Registro &e, const Registro &f, const ValoresCarta &campos, const QDateTime &agora)
{
    Report r;
    PrepararPagina(r, QStringLiteral("Contrato de Experiência"), agora, Paper::Letter);
    Band &b = r.titleBand();
    b.height = mm(255);
    ComposicaoCarta c(b, 0, 190);
    c.titulo(QStringLiteral("CONTRATO DE TRABALHO À TÍTULO DE EXPERIÊNCIA"));
    c.paragrafoComRecuo(CorpoContrato(e, f, campos));
    c.espaco(2);
    c.linhaPequena(QStringLiteral("E POR ESTAREM EM PLENO ACORDO, ASSINAM AMBAS AS PARTES, EM DUAS VIAS DE IGUAL TEOR, "
                                  "NA PRESENÇA DE DUA TESTE-"));
    c.linhaPequena(QStringLiteral("MUNHAS."));
    c.espaco(2);
    c.linha(QStringLiteral("CONTRATO"));
    // As linhas de assinatura do contrato são pontilhadas.
    c.linhasPontilhadas(true);
    // O local e a data sobre a linha de "DATA"; ao lado, a linha do responsável.
    c.assinaturas({QString(), QString()}, 7, {campos.value(QStringLiteral("EditData")), QString()});
    c.rodapeAssinaturas({QStringLiteral("DATA"), QStringLiteral("ASSINATURA DO RESPONSÁVEL QUANDO MENOR")});
    c.assinaturas({QString(), QString()}, 8);
    c.rodapeAssinaturas({QStringLiteral("EMPREGADORA"), QStringLiteral("EMPREGADO (A)")});
    c.espaco(4);
    c.linha(QStringLiteral("TERMO DE PRORROGAÇÃO"));
    c.linhaPequena(QStringLiteral("POR MÚTUO ACORDO ENTRE AS PARTES, FICA PRESENTE O CONTRATO DE EXPERIÊNCIA, QUE  "
                                  "DEVERIA  VENCER  NESTA  DATA,"));
    c.linhaPequena(QStringLiteral("PRORROGADO ATÉ. ......../......../......."));
    c.assinaturas({QString(), QString(), QString()}, 8);
    c.rodapeAssinaturas({QStringLiteral("DATA"), QStringLiteral("EMPREGADORA"), QStringLiteral("EMPREGADO (A)")});
    c.espaco(4);
    c.linha(QStringLiteral("TESTEMUNHAS"));
    for (int i = 0; i < 2; ++i) {
        c.assinaturas({QString(), QString()}, 7);
        c.rodapeAssinaturas({QStringLiteral("NOME"), QStringLiteral("ENDEREÇO")});
    }
    return r.run();
}

} // namespace folha::cartas
