// Importação do arquivo do emissor de cupom fiscal.
#include "fiscal/ecf/importacaoecf.h"

#include "fiscal/ecf/gravacaoimportada.h"
#include "fiscal/tabelas/campos.h"
#include "platform/text/brformat.h"

#include <QDateTime>
#include <QSet>

namespace fiscal::ecf {

namespace campos = fiscal::campos;
using platform::Status;

namespace {

QString chaveReducao()
{
    return QString(campos::DtEmissao) + u';' + QString(campos::NumrMaqn);
}

QString seisAlgarismos(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString textoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

platform::Result<ConferenciaArquivoEcf> ConferirArquivoEcf(const ArquivoEcf &arquivo, platform::db::Dataset &ecfm)
{
    ConferenciaArquivoEcf c;
    for (const PeriodoArquivoEcf &p : arquivo.periodos) {
        if (ecfm.lookup(campos::DtEmissao, {p.inicio}, campos::DtEmissao).isValid()) {
            c.recusa = QStringLiteral("Arquivo não pode ser importado porque a data inicial já se encontra "
                                      "registrada na opção Lançamentos ECF");
            return c;
        }
        c.tituloGrupo = QStringLiteral(" Arquivo ECF - Período de ") + textoData(p.inicio) + QStringLiteral(" a ") +
                        textoData(p.fim) + u' ';
        auto anterior = ecfm.locate(campos::DtEmissao, {p.inicio.addDays(-1)});
        if (!anterior)
            return anterior.error();
        if (!*anterior)
            if (Status s = ecfm.last(); !s)
                return s.error();
        if (!ecfm.isEmpty()) {
            c.ultimoCoo = ecfm.field(campos::NumrContadorRedZ).asString();
            c.ultimoGrandeTotal = ecfm.field(campos::VlrGrndTotalFinDia).asCurrency();
        }
    }
    return c;
}

platform::Result<ResumoReducoesEcf> ImportarReducoesEcf(const ArquivoEcf &arquivo, const OpcoesReducoesEcf &opcoes,
                                                        platform::db::Dataset &ecfm, platform::db::Dataset &ecfa)
{
    ResumoReducoesEcf resumo;
    bool cooOk = false;
    qint64 ultimoCoo = opcoes.ultimoCoo.trimmed().toLongLong(&cooOk);
    if (!cooOk)
        return platform::makeError(QStringLiteral("O \"Último COO\" deve ser um número."));
    Currency grandeTotal = opcoes.ultimoGrandeTotal;

    GravacaoImportada gravacao({&ecfm, &ecfa});
    if (Status s = gravacao.iniciar(); !s)
        return s.error();

    // A redução incluída por último neste arquivo; vazia depois de um E12 já lançado,
    // para que os E13 dele não caiam na redução de outro dia.
    std::optional<QDate> reducaoAtual;
    QSet<QString> situacoesDaReducao;
    for (const RegistroArquivoEcf &r : arquivo.ordem) {
        if (r.tipo == RegistroArquivoEcf::Tipo::Reducao) {
            const ReducaoArquivoEcf &z = arquivo.reducoes.at(r.indice);
            if (ecfm.lookup(chaveReducao(), {z.data, opcoes.maquina}, campos::DtEmissao).isValid()) {
                ++resumo.reducoesExistentes;
                reducaoAtual.reset();
                continue;
            }
            const qint64 coo = z.coo.toLongLong();
            const Currency fim = grandeTotal + z.vendas;
            Status s = gravacao.incluir(ecfm, [&]() {
                ecfm.field(campos::DtEmissao).setAsDate(z.data);
                ecfm.field(campos::NumrMaqn).setAsString(opcoes.maquina);
                ecfm.field(campos::CodECF).setAsString(opcoes.maquina);
                ecfm.field(campos::NumrSerieFabric).setAsString(z.serie);
                ecfm.field(campos::ModDocmFiscal).setAsString(QStringLiteral("2D"));
                ecfm.field(campos::NumrContadorRedZ).setAsString(z.coo);
                ecfm.field(campos::NCOOID).setAsString(seisAlgarismos(ultimoCoo + 1));
                ecfm.field(campos::NCOOFD).setAsString(seisAlgarismos(std::max<qint64>(coo - 1, 0)));
                ecfm.field(campos::VlrGrndTotalInicDia).setAsCurrency(grandeTotal);
                ecfm.field(campos::VlrGrndTotalFinDia).setAsCurrency(fim);
            });
            if (!s)
                return ErroNaLinha(z.linha, s.error().message);
            ultimoCoo = coo;
            grandeTotal = fim;
            reducaoAtual = z.data;
            situacoesDaReducao.clear();
            ++resumo.reducoes;
        } else if (r.tipo == RegistroArquivoEcf::Tipo::Totalizador) {
            const TotalizadorArquivoEcf &t = arquivo.totalizadores.at(r.indice);
            if (!reducaoAtual || t.valor <= Currency())
                continue;
            const QString chave = t.situacao + u'|' + QString::number(t.aliquota.raw());
            if (situacoesDaReducao.contains(chave)) {
                resumo.avisos << QStringLiteral("Erro na linha: \r") + QString::fromLatin1(t.texto) +
                                     QStringLiteral("\rOs valores desta situação tributária já foram lançados "
                                                    "anteriormente.");
                continue;
            }
            const Currency icms = t.aliquota > Currency()
                                      ? Currency::fromRaw((t.valor.raw() * t.aliquota.raw() / Currency::kScale + 50) /
                                                          100)
                                      : Currency();
            Status s = gravacao.incluir(ecfa, [&]() {
                ecfa.field(campos::DtEmissao).setAsDate(*reducaoAtual);
                ecfa.field(campos::NumrMaqn).setAsString(opcoes.maquina);
                ecfa.field(campos::StucTrib).setAsString(t.situacao);
                ecfa.field(campos::AliqSubsTrib).setAsFloat(t.aliquota.toDouble());
                ecfa.field(campos::VlrAcumTotalizParcial).setAsCurrency(t.valor);
                ecfa.field(campos::VlrIcms).setAsCurrency(icms.roundedHalfEven(2));
                ecfa.field(campos::Trib).setAsString(QString(opcoes.trib));
                ecfa.field(campos::CFOP).setAsString(QStringLiteral("5102"));
                ecfa.field(campos::CCA).setAsString(QStringLiteral("0200"));
            });
            if (!s)
                return ErroNaLinha(t.linha, s.error().message);
            situacoesDaReducao.insert(chave);
            ++resumo.analiticos;
        }
    }
    if (Status s = gravacao.confirmar(); !s)
        return s.error();
    resumo.ultimoCoo = seisAlgarismos(ultimoCoo);
    resumo.ultimoGrandeTotal = grandeTotal;
    return resumo;
}

platform::Result<ResumoCuponsEcf> ImportarCuponsEcf(const ArquivoEcf &arquivo, const OpcoesCuponsEcf &opcoes,
                                                    platform::db::Dataset &saidas, platform::db::Dataset &nfmod)
{
    const QVariant modelo = nfmod.lookup(campos::Especie_SemAcento, {opcoes.especie}, campos::Modelo);
    if (!modelo.isValid())
        return platform::makeError(QStringLiteral("Espécie NF não existente."));
    ResumoCuponsEcf resumo;
    GravacaoImportada gravacao({&saidas});
    if (Status s = gravacao.iniciar(); !s)
        return s.error();
    const QString chave = QString(campos::Data) + u';' + QString(campos::Nota);
    for (const CupomArquivoEcf &c : arquivo.cupons) {
        // O livro é do exercício: um cupom de outro ano não é gravado com a data trocada.
        if (c.data.year() != opcoes.exercicio) {
            resumo.foraDoExercicio << QStringLiteral("Linha %1: cupom %2 de %3 é de fora do exercício %4; "
                                                     "não importado.")
                                          .arg(c.linha)
                                          .arg(c.coo, textoData(c.data))
                                          .arg(opcoes.exercicio);
            continue;
        }
        if (saidas.lookup(chave, {c.data, c.coo}, campos::Nota).isValid()) {
            ++resumo.existentes;
            continue;
        }
        Status s = gravacao.incluir(saidas, [&]() {
            const QString diaMes = c.data.toString(QStringLiteral("dd/MM"));
            saidas.field(campos::Data).setAsDate(c.data);
            saidas.field(campos::Dia_Mes).setAsString(diaMes);
            saidas.field(campos::Emissao).setAsString(diaMes);
            saidas.field(campos::CODCONTA).setAsString(opcoes.cca);
            saidas.field(campos::Especie).setAsString(opcoes.especie);
            saidas.field(campos::Serie).setAsString(modelo.toString());
            saidas.field(campos::Nota).setAsString(c.coo);
            for (const auto &vazio : {campos::NotaA, campos::Razao_Social, campos::Observacoes, campos::Portaria_CAT})
                saidas.field(vazio).setAsString({});
            saidas.field(campos::CGCCPF).setAsString(CompradorPontuado(c.comprador));
            saidas.field(campos::Inscricao_Estadual).setAsString(QStringLiteral("ISENTO"));
            saidas.field(campos::UF).setAsString(opcoes.uf);
            saidas.field(campos::CFOP).setAsString(opcoes.cfop);
            saidas.field(campos::SN_CodAnexo)
                .setAsString(opcoes.anexo.isEmpty() ? QStringLiteral("01") : opcoes.anexo);
            for (const auto &valor : {campos::Valor_Contabil, campos::Outras_ICMS, campos::PVV})
                saidas.field(valor).setAsCurrency(c.total);
            for (const auto &zero :
                 {campos::Base_de_Calculo_do_ICMS, campos::Aliquota_do_ICMS, campos::ICMS, campos::Isento_de_ICMS,
                  campos::Base_de_Calculo_do_IPI, campos::Aliquota_do_IPI, campos::IPI, campos::Isento_de_IPI,
                  campos::Outras_IPI, campos::IPI_nao_aproveitavel, campos::IMPFONTE})
                saidas.field(zero).setAsFloat(0.0);
            saidas.field(campos::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("0"));
            saidas.field(campos::No_de_Ordem_do_Lancamento).setAsString(QStringLiteral("1"));
            saidas.field(campos::Data_de_hoje).setAsDateTime(QDateTime::currentDateTime());
            if (c.cancelado) {
                saidas.field(campos::NFCanc).setAsString(QStringLiteral("S"));
                saidas.field(campos::Observacoes).setAsString(QStringLiteral("CANCELADA"));
                // Três caracteres de "False": nenhuma opção do livro caixa casa, e o
                // cupom cancelado não vai para o caixa.
                saidas.field(campos::Jub).setAsString(QStringLiteral("Fal"));
            } else {
                saidas.field(campos::NFCanc).setAsString(QStringLiteral("N"));
                saidas.field(campos::Jub).setAsString(QStringLiteral("02"));
            }
        });
        if (!s)
            return ErroNaLinha(c.linha, s.error().message);
        ++resumo.cupons;
    }
    if (Status s = gravacao.confirmar(); !s)
        return s.error();
    return resumo;
}

} // namespace fiscal::ecf
