// Importação de um arquivo no layout Sintegra.
#include "fiscal/ecf/importacaosintegra.h"

#include "fiscal/ecf/gravacaoimportada.h"
#include "fiscal/ecf/posicoesfixas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace fiscal::ecf {

namespace campos = fiscal::campos;
using platform::Status;

namespace {

bool ehEntradaSintegra(const QString &cfop)
{
    return cfop.startsWith(u'1') || cfop.startsWith(u'2') || cfop.startsWith(u'3');
}

bool ehSaidaSintegra(const QString &cfop)
{
    return cfop.startsWith(u'5') || cfop.startsWith(u'6') || cfop.startsWith(u'7');
}

QString juntarCampos(std::initializer_list<QString> nomes)
{
    QStringList l;
    for (const QString &n : nomes)
        l << n;
    return l.join(u';');
}

QString chaveDocumento()
{
    return juntarCampos({campos::CGCCPF, campos::Serie, campos::Nota, campos::CFOP});
}

/// ICMS de uma linha tributada: valor × alíquota / 100, arredondado a dois decimais.
Currency icmsSintegra(Currency valor, Currency aliquota)
{
    if (valor <= Currency() || aliquota <= Currency())
        return {};
    const std::int64_t centavos = valor.raw() / 100, aliqCentesimos = aliquota.raw() / 100;
    return Currency::fromRaw(((centavos * aliqCentesimos + 5000) / 10000) * 100);
}

} // namespace

std::optional<QString> PerguntaInformanteSintegra(const ArquivoSintegra &arquivo, const QString &cnpjEmpresa,
                                                  const QString &codigoEmpresa, const QString &razaoSocial,
                                                  const QString &caminho)
{
    QString soAlgarismos;
    for (QChar c : cnpjEmpresa)
        if (c.isDigit())
            soAlgarismos += c;
    for (const Informante10 &i : arquivo.informantes)
        if (i.cnpj != soAlgarismos)
            return QStringLiteral("Confirma a importação dos lançamentos da empresa:\rCNPJ no TXT: ") + i.cnpj +
                   QStringLiteral("\rNome no TXT: ") + i.nome +
                   QStringLiteral("\r\rpara a empresa cadastrada no Vorn como: ") + codigoEmpresa +
                   QStringLiteral(" --> ") + razaoSocial + QStringLiteral("?\r\rArquivo de origem: ") + caminho;
    return std::nullopt;
}

platform::Result<ResumoSintegra> ImportarSintegra(const ArquivoSintegra &arquivo, const OpcoesSintegra &opcoes,
                                                  const DestinosSintegra &d)
{
    ResumoSintegra resumo;
    std::vector<platform::db::Dataset *> destinos;
    // Os participantes primeiro, as reduções antes dos seus totais: os arquivos são
    // confirmados nesta ordem.
    for (platform::db::Dataset *t : {d.fornecedores, d.ecfm, d.ecfa, d.entradas, d.saidas})
        if (t)
            destinos.push_back(t);
    GravacaoImportada gravacao(destinos);
    if (Status s = gravacao.iniciar(); !s)
        return s.error();

    // Máquinas pelo número de série, só deste arquivo e sem limite.
    QHash<QString, QString> maquinas;
    // Reduções incluídas nesta importação (data|máquina) e as já lançadas, ignoradas.
    QSet<QString> reducoesIncluidas, reducoesExistentes, situacoesIncluidas;
    using Tipo = RegistroSintegra::Tipo;
    const auto total = arquivo.ordem.size();
    for (decltype(arquivo.ordem.size()) i = 0; i < total; ++i) {
        const RegistroSintegra &r = arquivo.ordem[i];
        switch (r.tipo) {
        case Tipo::Informante:
            break;
        case Tipo::Documento: {
            const Documento50 &doc = arquivo.documentos.at(r.indice);
            const bool entrada = ehEntradaSintegra(doc.cfop);
            platform::db::Dataset *livro = nullptr;
            if (entrada && opcoes.entradas)
                livro = d.entradas;
            else if (ehSaidaSintegra(doc.cfop) && opcoes.saidas)
                livro = d.saidas;
            if (!livro)
                break;
            if (doc.data.year() != opcoes.exercicio) {
                resumo.foraDoExercicio << QStringLiteral("Linha %1: documento %2 de %3 é de fora do exercício %4; "
                                                         "não importado.")
                                              .arg(doc.linha)
                                              .arg(doc.numero, doc.data.toString(QStringLiteral("dd/MM/yyyy")))
                                              .arg(opcoes.exercicio);
                break;
            }
            QString especie = QStringLiteral("NF");
            if (d.nfmod) {
                const QVariant e = d.nfmod->lookup(campos::Modelo, {doc.modelo}, campos::Especie_SemAcento);
                if (e.isValid() && !e.toString().isEmpty())
                    especie = e.toString();
            }
            const QString cgc = CnpjPontuado(doc.cnpj);
            const QString chave = juntarCampos({campos::CGCCPF, campos::Especie, campos::Serie, campos::Nota,
                                                campos::CFOP, campos::Data});
            if (livro->lookup(chave, {cgc, especie, doc.serie, doc.numero, doc.cfop, doc.data}, campos::Nota)
                    .isValid()) {
                ++resumo.existentes;
                resumo.avisos << QStringLiteral("Linha %1: documento %2 de %3 já está lançado; não importado de novo.")
                                     .arg(doc.linha)
                                     .arg(doc.numero, doc.data.toString(QStringLiteral("dd/MM/yyyy")));
                break;
            }
            QString inscricao = doc.inscricao, razao, uf = doc.uf;
            if (d.fornecedores) {
                const QVariant p = d.fornecedores->lookup(
                    campos::CGC, {cgc}, juntarCampos({campos::Inscricao_Estadual, campos::Razao_Social, campos::Estado}));
                if (p.isValid()) {
                    const QVariantList v = p.toList();
                    inscricao = v.value(0).toString();
                    razao = v.value(1).toString();
                    uf = v.value(2).toString();
                } else {
                    razao = QStringLiteral("IMPORTADO VIA LAYOUT SINTEGRA");
                    Status s = gravacao.incluir(*d.fornecedores, [&]() {
                        d.fornecedores->field(campos::CGC).setAsString(cgc);
                        d.fornecedores->field(campos::Razao_Social).setAsString(razao);
                        d.fornecedores->field(campos::Inscricao_Estadual).setAsString(inscricao);
                        d.fornecedores->field(campos::Estado).setAsString(uf);
                    });
                    if (!s)
                        return ErroNaLinha(doc.linha, s.error().message);
                    ++resumo.participantes;
                }
            }
            Status s = gravacao.incluir(*livro, [&]() {
                const QString diaMes = doc.data.toString(QStringLiteral("dd/MM"));
                livro->field(campos::Data).setAsDate(doc.data);
                livro->field(campos::Dia_Mes).setAsString(diaMes);
                livro->field(campos::Emissao).setAsString(diaMes);
                livro->field(campos::Especie).setAsString(especie);
                livro->field(campos::Serie).setAsString(doc.serie);
                livro->field(campos::Nota).setAsString(doc.numero);
                livro->field(campos::CGCCPF).setAsString(cgc);
                livro->field(campos::Inscricao_Estadual).setAsString(inscricao);
                livro->field(campos::Razao_Social).setAsString(razao);
                livro->field(campos::UF).setAsString(uf);
                livro->field(campos::CFOP).setAsString(doc.cfop);
                livro->field(campos::CODCONTA).setAsString({});
                livro->field(campos::Valor_Contabil).setAsCurrency(doc.valor);
                livro->field(campos::Outras_IPI).setAsCurrency(doc.valor);
                livro->field(campos::Base_de_Calculo_do_ICMS).setAsCurrency(doc.base);
                livro->field(campos::ICMS).setAsCurrency(doc.icms);
                livro->field(campos::Isento_de_ICMS).setAsCurrency(doc.isentas);
                livro->field(campos::Outras_ICMS).setAsCurrency(doc.outras);
                livro->field(campos::Aliquota_do_ICMS).setAsFloat(doc.aliquota.toDouble());
                for (const auto &zero : {campos::Base_de_Calculo_do_IPI, campos::Aliquota_do_IPI, campos::IPI,
                                         campos::Isento_de_IPI, campos::IMPFONTE})
                    livro->field(zero).setAsFloat(0.0);
                livro->field(campos::No_de_Ordem_do_Lancamento).setAsString(QStringLiteral("1"));
                // Três caracteres de "False" quando não vai para o caixa.
                const bool caixa = entrada ? opcoes.caixaEntradas : opcoes.caixaSaidas;
                livro->field(campos::Jub).setAsString(caixa ? (entrada ? QStringLiteral("01") : QStringLiteral("02"))
                                                            : QStringLiteral("Fal"));
                livro->field(campos::Portaria_CAT).setAsString(QStringLiteral("0"));
                livro->field(campos::Data_de_hoje).setAsDateTime(QDateTime::currentDateTime());
                livro->field(campos::NFCanc).setAsString(doc.cancelado ? QStringLiteral("S") : QStringLiteral("N"));
                if (doc.cancelado)
                    livro->field(campos::Observacoes).setAsString(QStringLiteral("CANCELADA"));
            });
            if (!s)
                return ErroNaLinha(doc.linha, s.error().message);
            ++(entrada ? resumo.entradas : resumo.saidas);
            break;
        }
        case Tipo::Ipi:
        case Tipo::Substituicao: {
            const bool ipi = r.tipo == Tipo::Ipi;
            const Ipi51 *i = ipi ? &arquivo.ipis.at(r.indice) : nullptr;
            const Substituicao53 *st = ipi ? nullptr : &arquivo.substituicoes.at(r.indice);
            const QString cnpj = ipi ? i->cnpj : st->cnpj, serie = ipi ? i->serie : st->serie,
                          numero = ipi ? i->numero : st->numero, cfop = ipi ? i->cfop : st->cfop;
            const int linha = ipi ? i->linha : st->linha;
            platform::db::Dataset *livro = ehEntradaSintegra(cfop) ? d.entradas : d.saidas;
            const QString aviso = QStringLiteral("Linha %1: Erro na importação reg. %2 - NF: %3\r CNPJ: %4")
                                      .arg(linha)
                                      .arg(ipi ? QStringLiteral("51") : QStringLiteral("53"), numero,
                                           CnpjPontuado(cnpj));
            if (!livro)
                break;
            auto achou = livro->locate(chaveDocumento(), {CnpjPontuado(cnpj), serie, numero, cfop});
            if (!achou)
                return achou.error();
            if (!*achou) {
                resumo.avisos << aviso + QStringLiteral(" (documento não encontrado)");
                break;
            }
            if (ipi) {
                const Currency valor = livro->field(campos::Valor_Contabil).asCurrency();
                const Currency base = valor - i->ipi;
                if (base <= Currency()) {
                    resumo.avisos << aviso + QStringLiteral(" (base do IPI zero ou negativa)");
                    break;
                }
                if (Status s = livro->edit(); !s)
                    return s.error();
                livro->field(campos::IPI).setAsCurrency(i->ipi);
                livro->field(campos::Base_de_Calculo_do_IPI).setAsCurrency(base);
                livro->field(campos::Aliquota_do_IPI).setAsFloat(i->ipi.toDouble() / base.toDouble() * 100.0);
                livro->field(campos::Isento_de_IPI).setAsFloat(0.0);
                livro->field(campos::Outras_IPI).setAsCurrency(valor - base - i->ipi);
                ++resumo.ipis;
            } else {
                if (Status s = livro->edit(); !s)
                    return s.error();
                livro->field(campos::BCIcmsST).setAsCurrency(st->base);
                livro->field(campos::IMPFONTE).setAsCurrency(st->retido);
                ++resumo.substituicoes;
            }
            if (Status s = livro->post(); !s) {
                platform::logFailure(livro->cancel(), u"importação Sintegra: cancelar a edição recusada");
                return ErroNaLinha(linha, s.error().message);
            }
            break;
        }
        case Tipo::Reducao: {
            const Reducao60M &z = arquivo.reducoes.at(r.indice);
            if (!maquinas.contains(z.serie))
                maquinas.insert(z.serie, z.maquina);
            if (!opcoes.ecf || !d.ecfm)
                break;
            const QString chave = z.data.toString(Qt::ISODate) + u'|' + z.maquina;
            if (d.ecfm->lookup(juntarCampos({campos::DtEmissao, campos::NumrMaqn}), {z.data, z.maquina},
                               campos::DtEmissao)
                    .isValid()) {
                reducoesExistentes.insert(chave);
                ++resumo.existentes;
                resumo.avisos << QStringLiteral("Linha %1: a redução Z (60M) de %2 da máquina %3 já está lançada; "
                                                "não importada de novo, nem os seus totais analíticos.")
                                     .arg(z.linha)
                                     .arg(z.data.toString(QStringLiteral("dd/MM/yyyy")), z.maquina);
                break;
            }
            Status s = gravacao.incluir(*d.ecfm, [&]() {
                d.ecfm->field(campos::DtEmissao).setAsDate(z.data);
                d.ecfm->field(campos::NumrSerieFabric).setAsString(z.serie);
                d.ecfm->field(campos::NumrMaqn).setAsString(z.maquina);
                d.ecfm->field(campos::ModDocmFiscal).setAsString(z.modelo);
                d.ecfm->field(campos::NCOOID).setAsString(z.cooInicial);
                d.ecfm->field(campos::NCOOFD).setAsString(z.cooFinal);
                d.ecfm->field(campos::NumrContadorRedZ).setAsString(z.contador);
                d.ecfm->field(campos::VlrGrndTotalFinDia).setAsCurrency(z.grandeTotal);
                d.ecfm->field(campos::VlrGrndTotalInicDia).setAsCurrency(z.grandeTotal - z.vendas);
            });
            if (!s)
                return ErroNaLinha(z.linha, s.error().message);
            reducoesIncluidas.insert(chave);
            ++resumo.reducoes;
            break;
        }
        case Tipo::Analitico: {
            const Analitico60A &a = arquivo.analiticos.at(r.indice);
            if (!opcoes.ecf || !d.ecfa || !d.ecfm)
                break;
            const auto maquina = maquinas.constFind(a.serie);
            if (maquina == maquinas.constEnd()) {
                resumo.avisos << QStringLiteral("Linha %1: o número de série %2 não tem registro 60M antes; "
                                                "total analítico não importado.")
                                     .arg(a.linha)
                                     .arg(a.serie);
                break;
            }
            const QString chave = a.data.toString(Qt::ISODate) + u'|' + *maquina;
            if (reducoesExistentes.contains(chave))
                break;
            if (!reducoesIncluidas.contains(chave)) {
                resumo.avisos << QStringLiteral("Linha %1: não há redução Z (60M) de %2 na máquina %3; total "
                                                "analítico não importado.")
                                     .arg(a.linha)
                                     .arg(a.data.toString(QStringLiteral("dd/MM/yyyy")), *maquina);
                break;
            }
            const QString situacao = chave + u'|' + a.situacao + u'|' + QString::number(a.aliquota.raw());
            if (situacoesIncluidas.contains(situacao)) {
                resumo.avisos << QStringLiteral("Linha %1: Os valores desta situação tributária já foram lançados "
                                                "anteriormente.")
                                     .arg(a.linha);
                break;
            }
            // As linhas analíticas entram sob a sua redução.
            auto posicionada = d.ecfm->locate(juntarCampos({campos::DtEmissao, campos::NumrMaqn}), {a.data, *maquina});
            if (!posicionada)
                return posicionada.error();
            const bool tributada = a.situacao == QStringLiteral("0");
            Status s = gravacao.incluir(*d.ecfa, [&]() {
                d.ecfa->field(campos::DtEmissao).setAsDate(a.data);
                d.ecfa->field(campos::NumrMaqn).setAsString(*maquina);
                d.ecfa->field(campos::StucTrib).setAsString(a.situacao);
                d.ecfa->field(campos::AliqSubsTrib).setAsFloat(a.aliquota.toDouble());
                d.ecfa->field(campos::VlrAcumTotalizParcial).setAsCurrency(a.valor);
                d.ecfa->field(campos::VlrIcms).setAsCurrency(tributada ? icmsSintegra(a.valor, a.aliquota)
                                                                       : Currency());
                d.ecfa->field(campos::Trib).setAsString(tributada ? QString(opcoes.trib) : QStringLiteral("0"));
            });
            if (!s)
                return ErroNaLinha(a.linha, s.error().message);
            situacoesIncluidas.insert(situacao);
            ++resumo.analiticos;
            break;
        }
        }
        if (opcoes.andamento)
            opcoes.andamento(static_cast<int>((i + 1) * 100 / total));
    }
    if (Status s = gravacao.confirmar(); !s)
        return s.error();
    return resumo;
}

} // namespace fiscal::ecf
