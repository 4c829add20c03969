// Conferências, correções e pesquisas do diário.
#include "fiscal/contabil/ferramentasdiario.h"
#include "common/regras/pastagravacao.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using platform::text::BrDate;
using platform::text::BrFormat;
using regras::Gravar;
using regras::Texto;

namespace {

const QString kHistLote[] = {cp::Hist1, cp::Hist2, cp::Hist3, cp::Hist4, cp::Hist5};

QString Valor(Currency v)
{
    return BrFormat::format(v, u"0.00");
}

QString Valor15(Currency v)
{
    return Valor(v).rightJustified(15, u' ');
}

QString DataTexto(Dataset &d)
{
    return BrDate::formatDate(d.field(cp::Data).asDate());
}

QString NumeroLote(Dataset &lote)
{
    return QString::number(static_cast<qint64>(lote.field(cp::CodigoRelatorioGerencial).asFloat()));
}

Currency Moeda(Dataset &d, const QString &campo)
{
    return d.field(campo).asCurrency();
}

/// As chaves dos lotes na ordem da grade (data, depois lote).
platform::Result<QVariantList> ChavesDosLotes(dados::TDM2 &dm2)
{
    QVariantList chaves;
    Dataset &lote = dm2.LotD;
    if (lote.isEditing())
        if (Status s = lote.cancel(); !s)
            return s.error();
    if (Status s = lote.first(); !s)
        return s.error();
    while (!lote.eof()) {
        chaves << lote.field(cp::Lote).value();
        if (Status s = lote.next(); !s)
            return s.error();
    }
    return chaves;
}

Status IrAoLote(dados::TDM2 &dm2, const QVariant &chave)
{
    auto achou = dm2.LotD.locate(cp::Lote, {chave});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("Lote não encontrado."));
    return {};
}

/// Passa por cada lote, na ordem da grade, com o lote atual posicionado.
Status ParaCadaLote(dados::TDM2 &dm2, const std::function<Status()> &acao)
{
    auto chaves = ChavesDosLotes(dm2);
    if (!chaves)
        return chaves.error();
    for (const QVariant &chave : *chaves) {
        if (Status s = IrAoLote(dm2, chave); !s)
            return s;
        if (Status s = acao(); !s)
            return s;
    }
    return {};
}

/// Passa por cada linha do lote atual.
Status ParaCadaLinha(dados::TDM2 &dm2, const std::function<Status()> &acao)
{
    Dataset &linha = dm2.Diario;
    if (Status s = linha.first(); !s)
        return s;
    while (!linha.eof()) {
        if (Status s = acao(); !s)
            return s;
        if (Status s = linha.next(); !s)
            return s;
    }
    return {};
}

/// Roda `trabalho` numa gravação tudo ou nada do diário.
Status TudoOuNada(dados::TDM2 &dm2, const std::function<Status()> &trabalho)
{
    GravacaoDiario gravacao(dm2);
    if (!gravacao.status())
        return gravacao.status();
    if (Status s = trabalho(); !s)
        return s;
    return gravacao.confirmar();
}

/// O esqueleto das correções lote a lote: cada pergunta (Sim/Cancelar) antes, `porLote`
/// em cada lote numa gravação tudo ou nada, e `fim` mostrado quando tudo foi gravado.
Status CorrecaoPorLote(ContextoDiario &c, const QStringList &perguntas, const std::function<Status()> &porLote,
                       const QString &fim)
{
    for (const QString &pergunta : perguntas)
        if (!c.ui.simCancelar(pergunta))
            return {};
    if (Status s = TudoOuNada(c.dm2, [&] { return ParaCadaLote(c.dm2, porLote); }); !s)
        return s;
    c.ui.mostrar(common::Interacao::Tipo::Informacao, fim);
    return {};
}

platform::Result<QString> ArquivoDaEmpresa(ContextoDiario &c, const char16_t *prefixo)
{
    return tabelas::NomeArquivoEmpresa(QString::fromUtf16(prefixo), c.codigoEmpresa);
}

using Parametros = QList<std::pair<QString, QVariant>>;

/// A consulta geral apontada para a pasta do exercício com `sql` e os parâmetros dados.
platform::db::Query &PrepararConsulta(ContextoDiario &c, const QString &sql, const Parametros &parametros)
{
    platform::db::Query &q = c.dm2.QuryQlqrUso;
    q.close();
    q.setDatabaseName(c.pastaExercicio);
    q.setSql(sql);
    q.clearParams();
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    return q;
}

Status AbrirConsulta(ContextoDiario &c, const QString &sql, const Parametros &parametros = {})
{
    return PrepararConsulta(c, sql, parametros).open();
}

platform::Result<qint64> ExecutarConsulta(ContextoDiario &c, const QString &sql, const Parametros &parametros)
{
    return PrepararConsulta(c, sql, parametros).execSql();
}

bool DespesaCreditadaManual(Dataset &linha)
{
    return Texto(linha, cp::CodCta).startsWith(u'3') && Texto(linha, cp::DebCred) != u"D"
        && Texto(linha, cp::CodOperacao) == u"01";
}

Status Relido(dados::TDM2 &dm2)
{
    if (dm2.Diario.isActive() && !dm2.Diario.isEditing())
        if (Status s = dm2.Diario.refresh(); !s)
            return s;
    if (dm2.LotD.isActive() && !dm2.LotD.isEditing())
        return dm2.LotD.refresh();
    return {};
}

constexpr auto kInfo = common::Interacao::Tipo::Informacao;

/// O arquivo das listagens do diário, na pasta de instalação.
constexpr QStringView kArquivoListagem = u"C:\\Jub\\DuroDazu\\Pesq_Diario.txt";

} // namespace

Status PublicarListagem(ContextoDiario &c, const QStringList &linhas)
{
    const QString texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    c.ui.copiarParaAreaTransferencia(texto);
    // O arquivo é um só, na pasta de instalação, regravado a cada listagem.
    const auto caminho = platform::settings::Paths::nativePath(kArquivoListagem);
    if (!caminho)
        return caminho.error();
    if (Status s = platform::settings::makeFolder(QFileInfo(*caminho).absolutePath()); !s)
        return s;
    QFile arquivo(*caminho);
    const bool novo = !arquivo.exists();
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return platform::makeError(arquivo.errorString(), *caminho);
    if (novo)
        platform::settings::takeFolderPermissions(*caminho);
    if (arquivo.write(texto.toUtf8()) < 0)
        return platform::makeError(arquivo.errorString(), *caminho);
    arquivo.close();
    if (c.abrirArquivo)
        c.abrirArquivo(*caminho);
    return {};
}

Status RenumerarLotes(ContextoDiario &c)
{
    if (c.dm2.LotD.isEmpty()) {
        c.ui.mostrar(kInfo, QStringLiteral("Não existe lote para renumerar."));
        return {};
    }
    if (!c.ui.simCancelar(QStringLiteral("É recomendado que você faça um backup (cópia\rde segurança) antes de "
                                         "renumerar os lotes.\rDeseja continuar e renumerar todos os lotes?")))
        return {};
    int numero = 0;
    return TudoOuNada(c.dm2, [&] {
        return ParaCadaLote(c.dm2, [&]() -> Status {
            if (Status s = c.dm2.LotD.edit(); !s)
                return s;
            c.dm2.LotD.field(cp::CodigoRelatorioGerencial).setAsFloat(++numero);
            return c.dm2.LotD.post();
        });
    });
}

Status ConfirmarSituacaoLotes(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção irá confirmar o campo Situação\r de cada lote. Deseja continuar?")))
        return {};
    QStringList memo;
    int corretos = 0, incorretos = 0;
    Status s = TudoOuNada(c.dm2, [&] {
        return ParaCadaLote(c.dm2, [&]() -> Status {
            Currency debitos, creditos;
            if (Status s = ParaCadaLinha(c.dm2, [&]() -> Status {
                    if (Texto(c.dm2.Diario, cp::DebCred) == u"D")
                        debitos += Moeda(c.dm2.Diario, cp::ValorDeb);
                    else
                        creditos += Moeda(c.dm2.Diario, cp::ValorCred);
                    return {};
                });
                !s)
                return s;
            Dataset &lote = c.dm2.LotD;
            if (Status s = lote.edit(); !s)
                return s;
            lote.field(cp::TotalDebitos).setAsCurrency(debitos);
            lote.field(cp::TotalCreditos).setAsCurrency(creditos);
            if (debitos == creditos && creditos != Currency()) {
                ++corretos;
            } else {
                ++incorretos;
                memo << QStringLiteral("Lote: ") + NumeroLote(lote) + QStringLiteral("   Data: ") + DataTexto(lote)
                        + QStringLiteral("   Valores: ") + Valor(debitos) + QStringLiteral(" D ") + QStringLiteral("/ ")
                        + Valor(creditos) + QStringLiteral(" C");
            }
            return lote.post();
        });
    });
    if (!s)
        return s;
    c.ui.mostrar(kInfo, QStringLiteral("Confirmação realizada com sucesso.\rQtde. de lotes CORRETOS: ")
                            + QString::number(corretos) + QStringLiteral("\r") + QStringLiteral("Qtde. de lotes INCORRETOS: ")
                            + QString::number(incorretos));
    c.ui.copiarParaAreaTransferencia(memo.join(QStringLiteral("\r\n")));
    if (!memo.isEmpty())
        c.ui.mostrar(kInfo, QStringLiteral("Os lotes INCORRETOS foram copiados para a\rÁrea de Transferência. Através "
                                           "do Windows,\rabra o  Bloco de Notas  e pressione Ctrl+V\rpara colá-los e "
                                           "visualizá-los."));
    return {};
}

Status ConfirmarCadastroContas(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção tem a finalidade de verificar se as contas\rutilizadas nos "
                                         "lançamentos estão cadastradas no plano\r     de contas desta empresa. Deseja "
                                         "continuar?      ")))
        return {};
    QStringList memo;
    Currency somaDeb, somaCred;
    Status s = ParaCadaLote(c.dm2, [&] {
        return ParaCadaLinha(c.dm2, [&]() -> Status {
            Dataset &linha = c.dm2.Diario;
            auto conta = ContaDoPlano(c.dm2.PlanCont, Texto(linha, cp::CodCta));
            if (!conta)
                return conta.error();
            if (*conta && (*conta)->grau == 5)
                return {};
            memo << QStringLiteral("Lote: ") + NumeroLote(c.dm2.LotD) + QStringLiteral("   Conta: ")
                    + Texto(linha, cp::CodCta) + QStringLiteral("   Data: ") + DataTexto(linha)
                    + QStringLiteral("   Valores: ") + Valor(Moeda(linha, cp::ValorDeb)) + QStringLiteral(" D ")
                    + QStringLiteral("/ ") + Valor(Moeda(linha, cp::ValorCred)) + QStringLiteral(" C");
            somaDeb += Moeda(linha, cp::ValorDeb);
            somaCred += Moeda(linha, cp::ValorCred);
            return {};
        });
    });
    if (!s)
        return s;
    if (!memo.isEmpty())
        memo << QStringLiteral("TOTAIS: ") + Valor(somaDeb) + QStringLiteral(" D / ") + Valor(somaCred) + QStringLiteral(" C");
    RelatarNaAreaDeTransferencia(c.ui, memo, QStringLiteral("Todas as contas estão cadastradas no plano."),
                                 QStringLiteral("As contas não cadastradas foram copiadas para a\rÁrea de Transferência. "
                                                "Através do Windows,\rabra o  Bloco de Notas  e pressione Ctrl+V\rpara "
                                                "colá-las e visualizá-las."));
    return {};
}

Status RelacionarDespesasCreditadas(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção tem a finalidade de verificar se as contas\rde Despesas foram "
                                         "creditadas em algum lançamento.\r     Deseja continuar?      ")))
        return {};
    QStringList memo, chaves;
    Status s = ParaCadaLote(c.dm2, [&] {
        const qint64 linhas = c.dm2.Diario.recordCount();
        return ParaCadaLinha(c.dm2, [&]() -> Status {
            Dataset &linha = c.dm2.Diario;
            if (!DespesaCreditadaManual(linha))
                return {};
            memo << QStringLiteral("Lote: ") + NumeroLote(c.dm2.LotD) + QStringLiteral("   Conta: ")
                    + Texto(linha, cp::CodCta) + QStringLiteral("   Data: ") + DataTexto(linha)
                    + QStringLiteral("   Conta de Despesa foi creditada") + QStringLiteral("   Número de lançamentos no lote: ")
                    + QString::number(linhas);
            chaves << QString::number(c.dm2.LotD.field(cp::Lote).value().toLongLong());
            return {};
        });
    });
    if (!s)
        return s;
    if (memo.isEmpty()) {
        c.ui.mostrar(kInfo, QStringLiteral("Não existem contas de despesas creditadas."));
        return {};
    }
    QString lista;
    for (int i = 0; i < chaves.size(); ++i) {
        lista += chaves[i];
        if (i + 1 < chaves.size())
            lista += (i + 1) % 11 == 0 ? QStringLiteral(",\r\n") : QStringLiteral(", ");
    }
    memo << QStringLiteral("Na maior parte dos lançamentos feitos contra contas de despesas")
         << QStringLiteral("estas são debitadas, exceto, por exemplo, estorno de valor,")
         << QStringLiteral("de lançamento da folha de salários, contabilidade de custos, ")
         << QStringLiteral("entre outros motivos conhecidos. Esta rotina serve")
         << QStringLiteral("apenas para auxiliar na conferência dos lançamentos.") << lista << QString() << QString()
         << QStringLiteral("PARA USO DO SUPORTE TÉCNICO AVANÇADO VORN:")
         << QStringLiteral("CLÁUSULAS SQL (EXIGE CONHECIMENTO EM PROGRAMAÇÃO):") << QString();
    // Só texto para o suporte: o programa não roda estas cláusulas (a inversão tem a sua ferramenta).
    auto arquivo = ArquivoDaEmpresa(c, u"DIAR");
    // A tabela como o escritório a conhece ("C:\\Jub\\...\\DIAR0001.DB").
    const QString caminho = comum::CaminhoDoEscritorio(QDir(c.pastaExercicio).filePath(arquivo ? *arquivo : QString()));
    for (const auto &[de, para] : {std::pair{u"'C'", u"'Z'"}, std::pair{u"'D'", u"'C'"}, std::pair{u"'Z'", u"'D'"}})
        memo << QStringLiteral("UPDATE \"") + caminho + QStringLiteral("\" ") + QStringLiteral("SET DEBCRED = ")
                    + QString::fromUtf16(para) + QStringLiteral(" WHERE (LOTE IN (") + lista + QStringLiteral(")) AND ")
                    + QStringLiteral("(DEBCRED = ") + QString::fromUtf16(de) + QStringLiteral(") ")
             << QString();
    c.ui.copiarParaAreaTransferencia(memo.join(QStringLiteral("\r\n")));
    c.ui.mostrar(kInfo, QStringLiteral("A relação foi copiada para a Área de Transferência.\rAtravés do Windows, abra o "
                                       "Bloco de Notas e pressione\ras teclas Ctrl+V para colá-la e visualizá-la."));
    return {};
}

Status ExcluirLancamentosDoMes(ContextoDiario &c)
{
    if (c.dm2.LotD.isEmpty())
        return {};
    const auto resposta = c.ui.perguntar(QStringLiteral("Exclusão de lançamentos"),
                                         QStringLiteral("Informe o mês desejado:(De 01 a 12)"));
    if (!resposta)
        return {};
    bool numero = false;
    const int mes = resposta->toInt(&numero);
    if (resposta->size() != 2 || !numero || mes < 1 || mes > 12) {
        c.ui.mostrar(kInfo, QStringLiteral("Mês inválido."));
        return {};
    }
    if (!c.ui.simCancelar(QStringLiteral("Confirma a exclusão de todos os lançamentos do mês ") + *resposta
                          + QStringLiteral("?")))
        return {};
    return TudoOuNada(c.dm2, [&] {
        return ParaCadaLote(c.dm2, [&]() -> Status {
            if (c.dm2.LotD.field(cp::Data).asDate().month() != mes)
                return {};
            return c.dm2.LotD.deleteRecord();
        });
    });
}

Status ExcluirTodosLancamentos(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja excluir todos os lançamentos do livro diário?")))
        return {};
    return TudoOuNada(c.dm2, [&] {
        return ParaCadaLote(c.dm2, [&] { return c.dm2.LotD.deleteRecord(); });
    });
}

Status AlterarCodigoContaNosLancamentos(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção permite alterar o código da conta contábil\r   em todos os "
                                         "lançamentos feitos no livro diário.\r  É recomendável que se faça cópia de "
                                         "segurança dos \r      lançamentos antes de executar esta função.\r          "
                                         "        Deseja continuar?")))
        return {};
    const QString titulo = QStringLiteral("Alteração de Código de Conta");
    const auto antigo = c.ui.perguntar(titulo, QStringLiteral("Informe o código anterior da conta (que será trocado):"));
    if (!antigo)
        return {};
    const auto novo = c.ui.perguntar(titulo, QStringLiteral("Informe o novo código da conta:"));
    if (!novo)
        return {};
    auto conta = ContaDoPlano(c.dm2.PlanCont, *novo);
    if (!conta)
        return conta.error();
    if (!*conta || (*conta)->grau != 5) {
        c.ui.mostrar(kInfo, QStringLiteral("Novo código não existe no Plano de Contas por empresa."));
        return {};
    }
    if (antigo->size() != 9 || antigo->at(3) != u'.' || antigo->at(7) != u'-') {
        c.ui.mostrar(kInfo, QStringLiteral("O código anterior deve estar no formato 999.999-9."));
        return {};
    }
    auto arquivo = ArquivoDaEmpresa(c, u"DIAR");
    if (!arquivo)
        return arquivo.error();
    const QString tabela = QStringLiteral("\"") + *arquivo + QStringLiteral("\"");
    if (Status s = AbrirConsulta(c, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ") + tabela
                                        + QStringLiteral(" WHERE CodCta = :Antigo"),
                                 {{QStringLiteral("Antigo"), *antigo}});
        !s)
        return s;
    const qint64 quantas = c.dm2.QuryQlqrUso.field(0).value().toLongLong();
    c.dm2.QuryQlqrUso.close();
    bool alterou = false;
    if (quantas > 0
        && c.ui.simNao(QStringLiteral("Confirma a alteração em todos os lançamentos \rda conta: ") + *antigo
                       + QStringLiteral(" para: ") + *novo + QStringLiteral("?\r") + QString::number(quantas)
                       + QStringLiteral(" lançamento(s) será(ão) alterado(s)."))) {
        // Uma só instrução: todas as linhas mudam ou nenhuma.
        auto feitas = ExecutarConsulta(c, QStringLiteral("UPDATE ") + tabela
                                              + QStringLiteral(" SET CodCta = :Novo WHERE CodCta = :Antigo"),
                                       {{QStringLiteral("Novo"), *novo}, {QStringLiteral("Antigo"), *antigo}});
        if (!feitas)
            return feitas.error();
        alterou = true;
    }
    if (Status s = Relido(c.dm2); !s)
        return s;
    if (Status s = c.dm2.Diario.first(); !s)
        return s;
    c.ui.mostrar(kInfo, alterou ? QStringLiteral("Alteração realizada.") : QStringLiteral("Alteração não realizada."));
    return {};
}

namespace {

Status Listagem(ContextoDiario &c, const QString &sql, const QString &semLinhas,
                const std::function<QString(Dataset &)> &linha)
{
    if (Status s = AbrirConsulta(c, sql); !s)
        return s;
    Dataset &q = c.dm2.QuryQlqrUso;
    QStringList linhas;
    for (Status s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s;
        linhas << linha(q);
    }
    q.close();
    if (linhas.isEmpty()) {
        c.ui.mostrar(kInfo, semLinhas);
        return {};
    }
    return PublicarListagem(c, linhas);
}

QString TextoId(Dataset &q)
{
    return QString::number(q.field(cp::Lote).value().toLongLong());
}

Status ListagemHistorico(ContextoDiario &c, const QString &condicao, const QString &semLinhas)
{
    // Com um histórico por lote ("N") a listagem lê os lotes; senão, as linhas.
    const bool porLote = c.variosHistoricosPorLote == u"N";
    auto arquivo = ArquivoDaEmpresa(c, porLote ? u"LOTD" : u"DIAR");
    if (!arquivo)
        return arquivo.error();
    const QString campos = porLote ? QStringLiteral("SELECT CodigoRelatorioGerencial As Lote, Data, CodHist, Hist1, "
                                                    "Hist2, Hist3, Hist4, Hist5 FROM \"")
                                   : QStringLiteral("SELECT Lote, Data, CodHist, Hist1, Hist2, Hist3, Hist4, Hist5 FROM \"");
    return Listagem(c, campos + *arquivo + QStringLiteral("\" ") + condicao + QStringLiteral("ORDER BY Hist1, Data"),
                    semLinhas, [](Dataset &q) {
                        QString l = QStringLiteral("ID ") + QString::number(q.field(cp::Lote).asFloat(), 'f', 0)
                            + QStringLiteral(" - ") + DataTexto(q);
                        for (const QString &h : kHistLote)
                            l += QStringLiteral(" - ") + Texto(q, h);
                        return l;
                    });
}

} // namespace

Status RelacionarValoresNegativos(ContextoDiario &c)
{
    auto arquivo = ArquivoDaEmpresa(c, u"DIAR");
    if (!arquivo)
        return arquivo.error();
    return Listagem(c,
                    QStringLiteral("SELECT Data, CodCta, ValorDeb, ValorCred, Lote FROM \"") + *arquivo
                        + QStringLiteral("\" WHERE (ValorDeb < 0) or (ValorCred < 0) ORDER BY Data, CodCta"),
                    QStringLiteral("Todos os lançamentos não possuem valor negativo."), [](Dataset &q) {
                        return QStringLiteral("ID ") + TextoId(q) + QStringLiteral(" - ") + DataTexto(q)
                            + QStringLiteral(" - ") + Texto(q, cp::CodCta) + QStringLiteral(" - D:")
                            + Valor15(Moeda(q, cp::ValorDeb)) + QStringLiteral(" - C:") + Valor15(Moeda(q, cp::ValorCred));
                    });
}

Status RelacionarCodigoHistoricoEmBranco(ContextoDiario &c)
{
    return ListagemHistorico(c, QStringLiteral("WHERE (CodHist = '' OR CodHist IS NULL) "),
                             QStringLiteral("Todos os lançamentos possuem cód. histórico informado."));
}

Status RelacionarHistoricoEmBranco(ContextoDiario &c)
{
    return ListagemHistorico(c,
                             QStringLiteral("WHERE (Hist1 = '' OR Hist1 IS NULL) and (Hist2 = '' OR Hist2 IS NULL) "),
                             QStringLiteral("Todos os lançamentos possuem histórico informado."));
}

Status CopiarHistoricoDosLotes(ContextoDiario &c)
{
    return CorrecaoPorLote(
        c, {QStringLiteral("Cuidado!!! Esta opção tem a finalidade de copiar os\rhistóricos dos lotes "
                           "para os seus respectivos registros\ranalíticos. Antes de utilizar esta opção "
                           "entre\rem contato com o Suporte Técnico Vorn para saber\rmais sobre o "
                           "funcionamento desta opção.\r     Deseja continuar?      "),
            QStringLiteral("Tem certeza?")},
        [&c]() -> Status {
            Dataset &lote = c.dm2.LotD;
            Dataset &linha = c.dm2.Diario;
            if (Status s = linha.first(); !s)
                return s;
            if (Texto(lote, cp::Hist1).isEmpty() && !linha.isEmpty() && !Texto(linha, cp::Hist1).isEmpty()) {
                if (Status s = lote.edit(); !s)
                    return s;
                for (const QString &h : kHistLote)
                    Gravar(lote, h, Texto(linha, h));
                Gravar(lote, cp::CodHist, Texto(linha, cp::CodHist));
                if (Status s = lote.post(); !s)
                    return s;
            }
            if (Texto(lote, cp::Hist1).isEmpty())
                return {};
            return ParaCadaLinha(c.dm2, [&]() -> Status {
                if (!Texto(linha, cp::Hist1).isEmpty())
                    return {};
                if (Status s = linha.edit(); !s)
                    return s;
                for (const QString &h : kHistLote)
                    Gravar(linha, h, Texto(lote, h));
                return linha.post();
            });
        },
        QStringLiteral("Operação finalizada."));
}

Status InverterDespesasCreditadas(ContextoDiario &c)
{
    return CorrecaoPorLote(
        c, {QStringLiteral("Cuidado!!! Esta opção tem a finalidade de inverter\ros lançamentos de "
                           "Despesas creditadas erradamente\rno exercício. Antes de utilizar esta opção "
                           "entre\rem contato com o Suporte Técnico Vorn para saber\rse esta opção não "
                           "irá refletir em contas não desejadas.\r     Deseja continuar?      "),
            QStringLiteral("Tem certeza?")},
        [&c]() -> Status {
            bool inverter = false;
            if (Status s = ParaCadaLinha(c.dm2, [&]() -> Status {
                    inverter = inverter || DespesaCreditadaManual(c.dm2.Diario);
                    return {};
                });
                !s)
                return s;
            if (!inverter)
                return {};
            // Sem as regras da linha (carimbo, histórico herdado): só os lados trocam.
            auto cursor = regras::SegundoCursor(c.dm2.Diario);
            if (!cursor)
                return cursor.error();
            platform::db::Table &t = **cursor;
            if (Status s = t.setIndexName(QStringLiteral("LOTE INDEX")); !s)
                return s;
            const QVariant chave = c.dm2.LotD.field(cp::Lote).value();
            if (Status s = t.setRange({chave}, {chave}); !s)
                return s;
            for (Status s = t.first(); !t.eof(); s = t.next()) {
                if (!s)
                    return s;
                const bool debito = Texto(t, cp::DebCred) == u"D";
                const Currency deb = Moeda(t, cp::ValorDeb), cred = Moeda(t, cp::ValorCred);
                if (Status e = t.edit(); !e)
                    return e;
                Gravar(t, cp::DebCred, debito ? QStringLiteral("C") : QStringLiteral("D"));
                t.field(cp::ValorDeb).setAsCurrency(debito ? Currency() : cred);
                t.field(cp::ValorCred).setAsCurrency(debito ? deb : Currency());
                if (Status e = t.post(); !e)
                    return e;
            }
            if (Status s = c.dm2.Diario.refresh(); !s)
                return s;
            // Os totais do lote seguem as linhas invertidas.
            return c.dm2.SomarTotalLotD();
        },
        QStringLiteral("Operação finalizada."));
}

Status ExcluirLinhasSemConta(ContextoDiario &c)
{
    return CorrecaoPorLote(
        c, {QStringLiteral("Esta opção irá excluir todos os lançamentos feitos no\rlivro diário que "
                           "tenham o código da conta contábil em\r          branco. Confirma a exclusão?")},
        [&c] {
            return ApagarLinhasDoLote(c.dm2, [](Dataset &l) {
                return Texto(l, cp::CodCta).isEmpty() && Moeda(l, cp::ValorDeb) == Currency()
                    && Moeda(l, cp::ValorCred) == Currency();
            });
        },
        QStringLiteral("Processo concluído."));
}

Status ApagarCentrosDeCusto(ContextoDiario &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção irá apagar o campo Centro de Custo em\r   todos os lançamentos. "
                                         "Confirma a exclusão?")))
        return {};
    auto arquivo = ArquivoDaEmpresa(c, u"DIAR");
    if (!arquivo)
        return arquivo.error();
    auto feitas = ExecutarConsulta(c, QStringLiteral("UPDATE \"") + *arquivo
                                          + QStringLiteral("\" SET CodgCentroCusto = ''"), {});
    const Status resultado = feitas ? Status() : Status(feitas.error());
    // As linhas são relidas mesmo quando a alteração falha.
    if (Status s = Relido(c.dm2); !s)
        return s;
    if (Status s = c.dm2.Diario.first(); !s)
        return s;
    if (!resultado)
        return resultado;
    c.ui.mostrar(kInfo, QStringLiteral("Processo concluído."));
    return {};
}

Status InformarIndicadorLancamento(ContextoDiario &c)
{
    return CorrecaoPorLote(
        c, {QStringLiteral("Esta opção irá informar em todos os lançamentos\ro Indicador do Tipo de "
                           "Lançamento. Confirma?")},
        [&c]() -> Status {
            Dataset &lote = c.dm2.LotD;
            Dataset &linha = c.dm2.Diario;
            if (Status s = linha.first(); !s)
                return s;
            const bool encerramento = !linha.isEmpty() && Texto(linha, cp::CodOperacao) == u"09";
            if (Status s = lote.edit(); !s)
                return s;
            Gravar(lote, cp::Ind_Lcto, encerramento ? QStringLiteral("E") : QStringLiteral("N"));
            if (Status s = lote.post(); !s)
                return s;
            return ParaCadaLinha(c.dm2, [&]() -> Status {
                if (Status s = linha.edit(); !s)
                    return s;
                return linha.post();
            });
        },
        QStringLiteral("Processo concluído."));
}

std::optional<QString> ValorDaPesquisa(const QString &digitado)
{
    const auto valor = BrFormat::parseCurrency(digitado.trimmed());
    if (!valor)
        return std::nullopt;
    return Valor(*valor).replace(u',', u'.');
}

Status PesquisarValor(ContextoDiario &c, const QString &digitado)
{
    const auto valor = BrFormat::parseCurrency(digitado.trimmed());
    if (!valor) {
        c.ui.mostrar(kInfo, QStringLiteral("O valor informado não é válido."));
        return {};
    }
    auto diario = ArquivoDaEmpresa(c, u"DIAR");
    auto lotes = ArquivoDaEmpresa(c, u"LOTD");
    if (!diario)
        return diario.error();
    if (!lotes)
        return lotes.error();
    const QString sql = QStringLiteral("SELECT Diario.Data, Diario.CodCta, Diario.ValorDeb, Diario.ValorCred, "
                                       "Diario.Lote, Lote.CodigoRelatorioGerencial FROM \"")
        + *diario + QStringLiteral("\" Diario LEFT OUTER JOIN \"") + *lotes
        + QStringLiteral("\" Lote ON (Lote.Lote = Diario.Lote) WHERE (Diario.ValorDeb = :Valor) or "
                         "(Diario.ValorCred = :Valor) ORDER BY Diario.Data, Diario.CodCta");
    if (Status s = AbrirConsulta(c, sql, {{QStringLiteral("Valor"), valor->roundedHalfEven(2).toDouble()}}); !s)
        return s;
    Dataset &q = c.dm2.QuryQlqrUso;
    QStringList linhas;
    for (Status s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s;
        linhas << QStringLiteral("Lote ") + QString::number(q.field(cp::CodigoRelatorioGerencial).asFloat(), 'f', 0)
                + QStringLiteral(" - ") + DataTexto(q) + QStringLiteral(" - ") + Texto(q, cp::CodCta)
                + QStringLiteral(" - D:") + Valor15(Moeda(q, cp::ValorDeb)) + QStringLiteral(" - C:")
                + Valor15(Moeda(q, cp::ValorCred));
    }
    q.close();
    if (linhas.isEmpty())
        return {};
    return PublicarListagem(c, linhas);
}

platform::Result<bool> PesquisarPalavra(ContextoDiario &c, const QString &texto)
{
    Dataset &lote = c.dm2.LotD;
    const bool porLinha = c.variosHistoricosPorLote == u"S";
    const auto contem = [&texto](Dataset &d) {
        for (const QString &h : kHistLote)
            if (Texto(d, h).contains(texto, Qt::CaseInsensitive))
                return true;
        return false;
    };
    while (!lote.eof()) {
        if (!porLinha && contem(lote))
            return true;
        if (porLinha) {
            Dataset &linha = c.dm2.Diario;
            for (Status s = linha.first(); !linha.eof(); s = linha.next()) {
                if (!s)
                    return s.error();
                if (contem(linha))
                    return true;
            }
        }
        if (Status s = lote.next(); !s)
            return s.error();
    }
    return false;
}

platform::Result<bool> PesquisarConta(ContextoDiario &c, const QString &conta)
{
    Dataset &lote = c.dm2.LotD;
    for (;;) {
        if (Status s = lote.next(); !s)
            return s.error();
        if (lote.eof())
            return false;
        auto achou = c.dm2.Diario.locate(cp::CodCta, {conta});
        if (!achou)
            return achou.error();
        if (*achou)
            return true;
    }
}

} // namespace fiscal::contabil
