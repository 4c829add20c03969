// Ferramentas do plano de contas.
#include "fiscal/contabil/planocontas.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/contabil/lancamentos.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"
#include "platform/db/tablefile.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;
using platform::db::Table;
using regras::Gravar;
using regras::Texto;

namespace {

constexpr auto kInfoPlano = common::Interacao::Tipo::Informacao;

int Grau(Dataset &d)
{
    return static_cast<int>(d.field(cp::GrauCta).asFloat());
}

/// Passa por todas as contas do arquivo do plano num segundo cursor sem eventos, numa
/// transação; relê o plano no fim.
Status ParaCadaContaDoArquivo(ContextoPlano &c, const std::function<Status(Table &)> &acao)
{
    auto transacao = regras::TransacaoNoArquivo(c.dm2.PlanCont);
    if (!transacao)
        return transacao.error();
    {
        auto cursor = regras::SegundoCursor(c.dm2.PlanCont);
        if (!cursor)
            return cursor.error();
        Table &t = **cursor;
        if (Status s = t.setIndexName(QStringLiteral("CODIGO E DESCRICAO")); !s)
            return s;
        for (Status s = t.first(); !t.eof(); s = t.next()) {
            if (!s)
                return s;
            if (Status a = acao(t); !a)
                return a;
        }
    }
    if (Status s = (*transacao)->commit(); !s)
        return s;
    if (c.dm2.PlanCont.isEditing())
        platform::logFailure(c.dm2.PlanCont.cancel(), u"Plano de contas: cancela a edição");
    return c.dm2.PlanCont.refresh();
}

Status GravarSeMudou(Table &t, const QString &campo, const QVariant &valor)
{
    if (t.field(campo).value() == valor)
        return {};
    if (Status s = t.edit(); !s)
        return s;
    if (!t.field(campo).setValue(valor))
        return platform::makeError(QStringLiteral("Valor inválido para ") + campo);
    return t.post();
}

/// Os códigos de conta usados nas linhas do diário da empresa.
platform::Result<QSet<QString>> ContasComLancamentos(ContextoPlano &c)
{
    QSet<QString> usadas;
    auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("DIAR"), c.codigoEmpresa);
    if (!nome)
        return nome.error();
    if (!platform::db::TableFile(c.pastaExercicio, *nome).exists())
        return usadas;
    Table diario(&c.dm2.PlanCont.session());
    diario.setDatabaseName(c.pastaExercicio);
    diario.setTableName(*nome);
    if (Status s = diario.open(); !s)
        return s.error();
    for (Status s = diario.first(); !diario.eof(); s = diario.next()) {
        if (!s)
            return s.error();
        usadas.insert(Texto(diario, cp::CodCta));
    }
    return usadas;
}

bool PlanoDaEmpresa(ContextoPlano &c)
{
    if (!c.codigoEmpresa.isEmpty())
        return true;
    c.ui.mostrar(kInfoPlano, QStringLiteral("Opção disponível somente no plano de contas por empresa."));
    return false;
}

QString HoraAgora()
{
    return QDateTime::currentDateTime().toString(u"dd/MM/yyyy") + QStringLiteral("   Hora: ")
        + QDateTime::currentDateTime().toString(u"HH:mm:ss");
}

} // namespace

QDate UltimoDiaDoMes(int mes, int exercicio)
{
    return QDate(exercicio, mes, 1).addMonths(1).addDays(-1);
}

Status VerificarLigacaoContas(ContextoPlano &c)
{
    c.ui.ampulheta(true);
    QStringList linhas;
    QHash<QString, int> vezes;
    QHash<QString, QString> descricao;
    QStringList ordem;
    Status s = ParaCadaContaDoArquivo(c, [&](Table &t) -> Status {
        const QString codigo = Texto(t, cp::CodCta);
        const QString inicio = codigo + QStringLiteral(" - ") + Texto(t, cp::DescrCta);
        if (!vezes.contains(codigo)) {
            ordem << codigo;
            descricao.insert(codigo, Texto(t, cp::DescrCta));
        }
        ++vezes[codigo];
        if (Texto(t, cp::NatCta).isEmpty())
            linhas << inicio + QStringLiteral(": Natureza da conta não informado.");
        if (Texto(t, cp::GrauCta).isEmpty())
            linhas << inicio + QStringLiteral(": Grau da conta não informado.");
        const int grau = Grau(t);
        if (grau < 2 || grau > 5)
            return {};
        const QString grupo = Texto(t, cp::CodCtaGrupo);
        if (grupo.isEmpty()) {
            linhas << inicio + QStringLiteral(": Conta de nível superior não informada.");
            return {};
        }
        if (grupo.left(1) != codigo.left(1))
            linhas << inicio + QStringLiteral(": Conta de nível superior não pertence ao mesmo grupo.");
        auto pai = ContaDoPlano(c.dm2.PlanCont, grupo);
        if (!pai)
            return pai.error();
        if (!*pai)
            linhas << inicio + QStringLiteral(": Conta de nível superior não existente.");
        else if ((*pai)->grau + 1 != grau)
            linhas << inicio + QStringLiteral(": Conta de nível superior informada incorretamente (grau incompatível).");
        return {};
    });
    for (const QString &codigo : ordem)
        if (vezes.value(codigo) > 1)
            linhas << codigo + QStringLiteral(" - ") + descricao.value(codigo)
                    + QStringLiteral(": Código da Conta Contábil duplicado.");
    c.ui.ampulheta(false);
    if (!s)
        return s;
    RelatarNaAreaDeTransferencia(
        c.ui, linhas,
        QStringLiteral("O plano passou nos testes abaixo: \r1. Verificando se a Natureza da conta foi informada\r2. "
                       "Verificando se o Grau da conta foi informado\r3. Verificando se a Conta de Nivel Superior foi "
                       "informada\r4. Verificando se o Conta de Nível Superior existe\r    e se o grau dela está "
                       "certo\r5. Verificando se a Conta de Nivel Superior pertence\r   ao mesmo grupo\r6. Verificando "
                       "se há código de conta duplicado"),
        QStringLiteral("Os erros encontrados foram copiados para a\rÁrea de Transferência. Através do Windows,\rabra o  "
                       "Bloco de Notas  e pressione Ctrl+V\rpara colá-los e visualizá-los."));
    return {};
}

Status RelacionarContasInexistentes(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção tem o objetivo de relacionar as contas\rque existem no exercício "
                                         "anterior e que não estão\rcadastradas no exercício atual. Deseja continuar?")))
        return {};
    const QString pastaAnterior = QDir(c.pastaDados).filePath(QString::number(c.exercicio.toInt() - 1));
    auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("Cont"), c.codigoEmpresa);
    if (!nome || !platform::db::TableFile(pastaAnterior, *nome).exists()) {
        c.ui.mostrar(kInfoPlano, QStringLiteral("Primeiramente, crie as tabelas no exercicio anterior."));
        return {};
    }
    Table anterior(&c.dm2.PlanCont.session());
    anterior.setDatabaseName(pastaAnterior);
    anterior.setTableName(*nome);
    if (Status s = anterior.open(); !s)
        return s;
    if (Status s = anterior.setIndexName(QStringLiteral("CODIGO E DESCRICAO")); !s)
        return s;
    c.ui.ampulheta(true);
    QStringList linhas;
    Status s;
    for (s = anterior.first(); s && !anterior.eof(); s = anterior.next()) {
        const QString codigo = Texto(anterior, cp::CodCta);
        auto atual = ContaDoPlano(c.dm2.PlanCont, codigo);
        if (!atual) {
            s = atual.error();
            break;
        }
        if (!*atual)
            linhas << codigo + QStringLiteral(" - ") + Texto(anterior, cp::DescrCta)
                    + QStringLiteral(": Conta não existe no exercício atual.");
        else if ((*atual)->descricao != Texto(anterior, cp::DescrCta))
            linhas << codigo + QStringLiteral(" - ") + Texto(anterior, cp::DescrCta)
                    + QStringLiteral(": Conta possui descrição diferente no exercício atual.");
    }
    c.ui.ampulheta(false);
    if (!s)
        return s;
    RelatarNaAreaDeTransferencia(c.ui, linhas, QStringLiteral("Todas as contas estão cadastradas no exercício atual."),
                                 QStringLiteral("As contas não cadastradas foram copiadas para a\rÁrea de Transferência. "
                                                "Através do Windows,\rabra o  Bloco de Notas  e pressione Ctrl+V\rpara "
                                                "colá-las e visualizá-las."));
    return {};
}

Status ReinformarContaSintetica(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Esta opção irá reinformar a conta sintética de \rtodas as contas analíticas "
                                         "de acordo com a ordenação\rdos códigos das contas. Confirma a operação?")))
        return {};
    QStringList memo{QStringLiteral("PLANO DE CONTAS - ALTERAÇÕES REALIZADAS    -   Data: ") + HoraAgora(), QString()};
    QString ultimo[6];
    Status s = ParaCadaContaDoArquivo(c, [&](Table &t) -> Status {
        const int grau = Grau(t);
        if (grau >= 2 && grau <= 5 && Texto(t, cp::CodCtaGrupo) != ultimo[grau - 1]) {
            memo << Texto(t, cp::CodCta) + QStringLiteral(" - ") + Texto(t, cp::DescrCta) + QStringLiteral(" - De ")
                    + Texto(t, cp::CodCtaGrupo) + QStringLiteral(" para ") + ultimo[grau - 1];
            if (Status g = GravarSeMudou(t, cp::CodCtaGrupo, ultimo[grau - 1]); !g)
                return g;
        }
        if (grau >= 1 && grau <= 4)
            ultimo[grau] = Texto(t, cp::CodCta);
        return {};
    });
    if (!s)
        return s;
    RelatarNaAreaDeTransferencia(c.ui, memo.size() == 2 ? QStringList() : memo,
                                 QStringLiteral("Nenhum erro foi encontrado."),
                                 QStringLiteral("As alterações realizadas foram copiadas para a\rárea de transferência. "
                                                "Pressione Ctrl+V no \rBloco de Notas para visualizá-las."));
    return {};
}

Status AlterarCodigoContaAtual(ContextoPlano &c)
{
    Dataset &plano = c.dm2.PlanCont;
    if (plano.isEmpty())
        return {};
    if (!c.ui.simNao(QStringLiteral("Esta opção permite alterar o código da conta contábil\rno plano de contas e nos "
                                    "lançamentos no livro diário.\r  É recomendável que se faça cópia de segurança dos "
                                    "\r      lançamentos antes de executar esta função.\r                  Deseja "
                                    "continuar?")))
        return {};
    const QString antigo = Texto(plano, cp::CodCta);
    const auto novo = c.ui.perguntarComProposta(QStringLiteral("Conta: ") + Texto(plano, cp::DescrCta),
                                                QStringLiteral("Informe o novo código de conta:"), antigo);
    if (!novo)
        return {};
    if (!CodigoContaConfere(*novo)) {
        const auto certo = CodigoComDigito(*novo);
        c.ui.mostrar(kInfoPlano, certo ? QStringLiteral("Dígito verificador não confere. O código correto é ") + *certo
                                        + QStringLiteral(".")
                                  : certo.error().message);
        return {};
    }
    auto existe = ContaDoPlano(plano, *novo);
    if (!existe)
        return existe.error();
    if (*existe) {
        c.ui.mostrar(kInfoPlano, QStringLiteral("Novo código já existe neste plano de contas."));
        return {};
    }
    bool alterou = false;
    if (c.ui.simNao(QStringLiteral("Alterar no Plano de Contas?"))) {
        if (Status s = plano.edit(); !s)
            return s;
        Gravar(plano, cp::CodCta, *novo);
        if (Status s = plano.post(); !s)
            return s;
        alterou = true;
    }
    if (!c.codigoEmpresa.isEmpty()) {
        auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("DIAR"), c.codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        // A pergunta vem sempre, com lançamentos ou não: o usuário é quem decide.
        if (c.ui.simNao(QStringLiteral("Alterar no Livro Diário?"))) {
            if (platform::db::TableFile(c.pastaExercicio, *arquivo).exists()) {
                platform::db::Query &q = c.dm2.QuryQlqrUso;
                q.close();
                q.setDatabaseName(c.pastaExercicio);
                q.clearParams();
                q.setParam(QStringLiteral("Antigo"), antigo);
                q.setParam(QStringLiteral("Novo"), *novo);
                q.setSql(QStringLiteral("UPDATE \"") + *arquivo + QStringLiteral("\" SET CodCta = :Novo WHERE CodCta = :Antigo"));
                auto feitas = q.execSql();
                if (!feitas)
                    return feitas.error();
            }
            alterou = true;
        }
    }
    if (Status s = plano.refresh(); !s)
        return s;
    if (auto volta = plano.locate(cp::CodCta, {alterou ? *novo : antigo}); !volta)
        platform::logFailure(Status(volta.error()), u"Plano de contas: volta à conta");
    c.ui.mostrar(kInfoPlano, alterou ? QStringLiteral("Alteração realizada.      Importante:  é necessário corrigir\rmanualmente "
                                                 "o Código da Conta de Nível Superior desta conta.")
                                : QStringLiteral("Alteração não realizada."));
    return {};
}

Status ApagarContasNaoUtilizadas(ContextoPlano &c, int mes)
{
    if (!PlanoDaEmpresa(c))
        return {};
    // Sem a apuração completa os saldos zerados não dizem nada: nada é apagado.
    platform::Result<bool> apurou = c.apurarSaldos ? c.apurarSaldos(UltimoDiaDoMes(mes, c.exercicio.toInt()))
                                                   : platform::Result<bool>(false);
    if (!apurou)
        return apurou.error();
    if (!*apurou) {
        c.ui.mostrar(kInfoPlano, QStringLiteral("A apuração das contas utilizadas foi cancelada."));
        return {};
    }
    auto usadas = ContasComLancamentos(c);
    if (!usadas)
        return usadas.error();
    // Uma conta que é grupo de outra também fica.
    QSet<QString> grupos;
    Status s = ParaCadaContaDoArquivo(c, [&](Table &t) {
        grupos.insert(Texto(t, cp::CodCtaGrupo));
        return Status();
    });
    if (!s)
        return s;
    int apagadas = 0;
    {
        auto transacao = regras::TransacaoNoArquivo(c.dm2.PlanCont);
        if (!transacao)
            return transacao.error();
        auto cursor = regras::SegundoCursor(c.dm2.PlanCont);
        if (!cursor)
            return cursor.error();
        Table &t = **cursor;
        s = t.first();
        while (s && !t.eof()) {
            const QString codigo = Texto(t, cp::CodCta);
            bool semValores = true;
            for (const QString &campo : {QString(cp::SaldoInicial), QString(cp::TotalDebitos), QString(cp::TotalCreditos),
                                         QString(cp::SaldoAtual)})
                semValores = semValores && t.field(campo).asCurrency() == Currency();
            if (semValores && !usadas->contains(codigo) && !grupos.contains(codigo)) {
                s = t.deleteRecord();
                ++apagadas;
            } else {
                s = t.next();
            }
        }
        if (!s)
            return s;
        if (Status f = (*transacao)->commit(); !f)
            return f;
    }
    if (Status r = c.dm2.PlanCont.refresh(); !r)
        return r;
    c.ui.mostrar(kInfoPlano, QStringLiteral("Procedimento realizado."));
    return {};
}

Status ApagarContasDuplicadas(ContextoPlano &c)
{
    if (!PlanoDaEmpresa(c))
        return {};
    if (!c.ui.simCancelar(QStringLiteral("Esta opção irá excluir contas contábeis informadas em duplicidade, com o "
                                         "mesmo código. Confirma?")))
        return {};
    c.ui.ampulheta(true);
    QSet<QString> vistas;
    int apagadas = 0;
    Status s;
    {
        auto transacao = regras::TransacaoNoArquivo(c.dm2.PlanCont);
        if (!transacao) {
            c.ui.ampulheta(false);
            return transacao.error();
        }
        auto cursor = regras::SegundoCursor(c.dm2.PlanCont);
        if (!cursor) {
            c.ui.ampulheta(false);
            return cursor.error();
        }
        Table &t = **cursor;
        s = t.first();
        while (s && !t.eof()) {
            const QString codigo = Texto(t, cp::CodCta);
            if (vistas.contains(codigo)) {
                s = t.deleteRecord();
                ++apagadas;
            } else {
                vistas.insert(codigo);
                s = t.next();
            }
        }
        if (s)
            s = (*transacao)->commit();
    }
    c.ui.ampulheta(false);
    if (!s)
        return s;
    if (Status r = c.dm2.PlanCont.refresh(); !r)
        return r;
    c.ui.mostrar(kInfoPlano, QString::number(apagadas) + QStringLiteral(" conta(s) duplicada(s) excluída(s)."));
    return {};
}

namespace {

// Uma conta copiada de um plano que não guardou os valores que a inclusão dá a uma conta
// nova (um plano geral carregado antes de eles virem nas linhas entregues) recebe esses
// valores; o que a origem guardou fica.
void CompletarPadroesDeContaNova(Table &conta)
{
    const auto completar = [&conta](const char *nome, const QVariant &padrao) {
        if (platform::db::Field *f = conta.findField(QString::fromLatin1(nome)); f && f->isNull())
            f->setValue(padrao);
    };
    for (const char *nome : {cp::CorrCta, cp::ParteBLalurCta, cp::EncerraParaBalanco, cp::ContabPagtoAutom})
        completar(nome, QStringLiteral("N"));
    completar(cp::IRPJCta, QStringLiteral("00"));
    completar(cp::SaldoInicial, 0.0);
    completar(cp::TaxaDeprCta, 0.0);
}

} // namespace

platform::Result<int> CopiarContasQueFaltam(ContextoPlano &c, const QString &arquivoOrigem)
{
    const QFileInfo info(arquivoOrigem);
    Table origem(&c.dm2.PlanCont.session());
    origem.setDatabaseName(info.absolutePath());
    origem.setTableName(info.fileName());
    if (Status s = origem.open(); !s)
        return s.error();
    QSet<QString> existentes;
    if (Status s = ParaCadaContaDoArquivo(c, [&](Table &t) {
            existentes.insert(Texto(t, cp::CodCta));
            return Status();
        });
        !s)
        return s.error();
    int copiadas = 0;
    {
        auto transacao = regras::TransacaoNoArquivo(c.dm2.PlanCont);
        if (!transacao)
            return transacao.error();
        auto cursor = regras::SegundoCursor(c.dm2.PlanCont);
        if (!cursor)
            return cursor.error();
        Table &destino = **cursor;
        for (Status s = origem.first(); !origem.eof(); s = origem.next()) {
            if (!s)
                return s.error();
            const QString codigo = Texto(origem, cp::CodCta);
            if (existentes.contains(codigo))
                continue;
            if (Status a = destino.append(); !a)
                return a.error();
            for (int i = 0; i < origem.fieldCount(); ++i) {
                const QString nome = origem.field(i).name();
                if (nome == cp::UsoVorn)
                    continue;
                if (platform::db::Field *f = destino.findField(nome))
                    f->setValue(origem.field(i).value());
            }
            CompletarPadroesDeContaNova(destino);
            if (Status g = destino.post(); !g)
                return g.error();
            existentes.insert(codigo);
            ++copiadas;
        }
        if (Status s = (*transacao)->commit(); !s)
            return s.error();
    }
    if (Status s = c.dm2.PlanCont.refresh(); !s)
        return s.error();
    return copiadas;
}

Status ApagarTodasContas(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja apagar este plano de contas ?")))
        return {};
    Dataset &plano = c.dm2.PlanCont;
    auto transacao = regras::TransacaoNoArquivo(plano);
    if (!transacao)
        return transacao.error();
    if (Status s = plano.first(); !s)
        return s;
    while (!plano.isEmpty())
        if (Status s = plano.deleteRecord(); !s) {
            // Uma conta com lançamentos para tudo: o plano fica inteiro.
            (*transacao)->rollback();
            platform::logFailure(plano.refresh(), u"Plano de contas: relê depois de desfazer");
            return s;
        }
    if (Status s = (*transacao)->commit(); !s)
        return s;
    if (c.dm2.PesqPlanCont.isActive())
        return c.dm2.PesqPlanCont.refresh();
    return {};
}

namespace {

Status AcertarContas(ContextoPlano &c, const std::function<Status(Table &)> &acerto)
{
    return ParaCadaContaDoArquivo(c, acerto);
}

bool Comeca(Table &t, std::initializer_list<char16_t> digitos)
{
    const QString codigo = Texto(t, cp::CodCta);
    for (char16_t d : digitos)
        if (codigo.startsWith(QChar(d)))
            return true;
    return false;
}

} // namespace

Status ZerarSaldoContasResultado(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja zerar o saldo inicial de todas\ras contas de Despesas/Receitas?")))
        return {};
    return AcertarContas(c, [](Table &t) {
        return Grau(t) == 5 && Comeca(t, {u'3', u'4', u'5'}) ? GravarSeMudou(t, cp::SaldoInicial, 0.0) : Status();
    });
}

Status ZerarSaldoContasPatrimoniais(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Atenção! esta opção irá ZERAR o saldo inicial das\r     CONTAS PATRIMONIAIS. "
                                         "Deseja continuar?"))
        || !c.ui.simNao(QStringLiteral("Tem certeza que deseja zerar o saldo inicial\r       de todas as CONTAS "
                                       "PATRIMONIAIS?     ")))
        return {};
    return AcertarContas(c, [](Table &t) {
        return Grau(t) == 5 && Comeca(t, {u'1', u'2'}) ? GravarSeMudou(t, cp::SaldoInicial, 0.0) : Status();
    });
}

Status RemarcarEncerramentoResultado(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja remarcar todas as contas de Despesas/Receitas\r  com a opção "
                                         "Encerramento automático p/ balanço?")))
        return {};
    return AcertarContas(c, [](Table &t) {
        if (Grau(t) == 5 && Comeca(t, {u'3', u'4'}))
            return GravarSeMudou(t, cp::EncerraParaBalanco, QStringLiteral("S"));
        if (!Comeca(t, {u'5'}))
            return GravarSeMudou(t, cp::EncerraParaBalanco, QStringLiteral("N"));
        return Status();
    });
}

Status DesmarcarEncerramentoPatrimonial(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja desmarcar todas as contas de Ativo/Passivo\r  com a opção "
                                         "Encerramento automático p/ balanço?")))
        return {};
    return AcertarContas(c, [](Table &t) {
        return Comeca(t, {u'1', u'2'}) ? GravarSeMudou(t, cp::EncerraParaBalanco, QStringLiteral("N")) : Status();
    });
}

Status ApagarConfiguracaoDemonstracoes(ContextoPlano &c)
{
    if (!c.ui.simCancelar(QStringLiteral("Deseja apagar a configuração das demonstrações de resultado?\rEste "
                                         "procedimento é irreversível. Deseja continuar?")))
        return {};
    return AcertarContas(c, [](Table &t) -> Status {
        for (const QString &campo : {QString(cp::CodDLPA), QString(cp::CodDRE), QString(cp::CodDMPL)})
            if (Status s = GravarSeMudou(t, campo, QString()); !s)
                return s;
        return {};
    });
}

} // namespace fiscal::contabil
