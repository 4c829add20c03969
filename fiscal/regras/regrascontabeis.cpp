// Regras de gravação das tabelas contábeis.
#include "fiscal/regras/regrascontabeis.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include "common/regras/valorporextenso.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/plain/currency.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace fiscal::regras {

using platform::text::Currency;

namespace {

const QString kHist[] = {fiscal::campos::Hist1, fiscal::campos::Hist2, fiscal::campos::Hist3,
                         fiscal::campos::Hist4, fiscal::campos::Hist5};

bool HistoricoVazio(Conjunto &dados)
{
    for (const QString &campo : kHist)
        if (!Texto(dados, campo).isEmpty())
            return false;
    return true;
}

void CopiarHistorico(Conjunto &de, Conjunto &para)
{
    Gravar(para, fiscal::campos::CodHist, Texto(de, fiscal::campos::CodHist));
    for (const QString &campo : kHist)
        Gravar(para, campo, Texto(de, campo));
}

void PadroesSintetica(Conjunto &plano)
{
    for (const char *campo : {fiscal::campos::CorrCta, fiscal::campos::ParteBLalurCta, fiscal::campos::EncerraParaBalanco, fiscal::campos::ContabPagtoAutom})
        Gravar(plano, QString::fromLatin1(campo), QStringLiteral("N"));
    Gravar(plano, fiscal::campos::IRPJCta, QStringLiteral("00"));
    plano.field(fiscal::campos::TaxaDeprCta).setAsFloat(0.0);
    Gravar(plano, fiscal::campos::BaseParaIR, QString());
    Gravar(plano, fiscal::campos::BaseParaCSL, QString());
}

// Procura `valores` em `campos` num segundo cursor; devolve o id da linha achada.
platform::Result<std::optional<qint64>> Procurar(Conjunto &dados, const QString &campos, const QVariantList &valores,
                                                  bool mesmoFiltro, const QString &indice = {})
{
    auto cursor = SegundoCursor(dados, mesmoFiltro);
    if (!cursor)
        return cursor.error();
    platform::db::Table &t = **cursor;
    if (!indice.isEmpty())
        if (Status s = t.setIndexName(indice); !s)
            return s.error();
    auto achou = t.locate(campos, valores);
    if (!achou)
        return achou.error();
    if (!*achou)
        return std::optional<qint64>();
    return std::optional<qint64>(t.currentRowData().rowId);
}

// O saldo atual da conta em edição, apurado como os balanços o apuram: o saldo de
// abertura e o movimento do diário da empresa das contas analíticas que ela reúne
// (ela mesma, quando é de grau 5), cada uma com o sinal trocado quando a sua
// natureza é outra que a da conta. As colunas de saldo gravadas no plano não contam:
// só o recálculo as escreve.
platform::Result<Currency> SaldoAtualApurado(Conjunto &plano)
{
    namespace c = fiscal::campos;
    struct Conta {
        QString grupo;
        bool devedora = false;
        int grau = 0;
        Currency inicial;
    };
    auto lerConta = [](Conjunto &t) {
        return Conta{Texto(t, c::CodCtaGrupo), Texto(t, c::NatCta) == QStringLiteral("D"),
                     static_cast<int>(t.field(c::GrauCta).asFloat()), t.field(c::SaldoInicial).asCurrency()};
    };
    const QString codigo = Texto(plano, c::CodCta);
    QHash<QString, Conta> contas;
    QMultiHash<QString, QString> filhas;
    auto cursor = SegundoCursor(plano, false);
    if (!cursor)
        return cursor.error();
    for (Status s = (*cursor)->first(); !(*cursor)->eof(); s = (*cursor)->next()) {
        if (!s)
            return s.error();
        const QString conta = Texto(**cursor, c::CodCta);
        if (conta != codigo && !contas.contains(conta))
            contas.insert(conta, lerConta(**cursor));
    }
    const Conta propria = lerConta(plano);
    contas.insert(codigo, propria);
    for (auto it = contas.cbegin(); it != contas.cend(); ++it)
        if (!it->grupo.isEmpty() && it.key() != codigo)
            filhas.insert(it->grupo, it.key());
    QSet<QString> vistas, analiticas;
    QStringList fila{codigo};
    while (!fila.isEmpty()) {
        const QString conta = fila.takeFirst();
        if (vistas.contains(conta))
            continue;
        vistas.insert(conta);
        const Conta &dados = contas[conta];
        if (dados.grau == 5)
            analiticas.insert(conta);
        else
            fila << filhas.values(conta);
    }
    Currency saldo;
    for (const QString &conta : analiticas) {
        const Conta &dados = contas[conta];
        saldo += dados.devedora == propria.devedora ? dados.inicial : Currency() - dados.inicial;
    }
    // O diário é o da mesma empresa: o código vem do nome do arquivo do plano ("CONT" + código).
    const QString arquivo = QFileInfo(plano.filePath()).fileName();
    if (analiticas.isEmpty() || arquivo.compare(QStringLiteral("CONT.DB"), Qt::CaseInsensitive) == 0)
        return saldo;
    const auto nomeDiario = tabelas::NomeArquivoEmpresa(u"DIAR", QFileInfo(arquivo).completeBaseName().mid(4));
    if (!nomeDiario)
        return saldo;
    auto diario = CursorVizinho(plano, *nomeDiario);
    if (!diario)
        return diario.error();
    if (!*diario)
        return saldo;
    Currency debitos, creditos;
    for (Status s = (*diario)->first(); !(*diario)->eof(); s = (*diario)->next()) {
        if (!s)
            return s.error();
        if (!analiticas.contains(Texto(**diario, c::CodCta)))
            continue;
        debitos += (*diario)->field(c::ValorDeb).asCurrency();
        creditos += (*diario)->field(c::ValorCred).asCurrency();
    }
    return saldo + (propria.devedora ? debitos - creditos : creditos - debitos);
}

} // namespace

Status PlanContAposInserir(Conjunto &plano, EstadoContabil &estado)
{
    PadroesSintetica(plano);
    plano.field(fiscal::campos::SaldoInicial).setAsFloat(0.0);
    estado.CodCtaSinteticaAnterior.clear();
    estado.CodCtaSinteticaNova.clear();
    return {};
}

std::optional<QString> AvisoSaldoAteUmCentavo(const QString &codigo, const QString &descricao, Currency saldo)
{
    // Acima de zero: em décimos de milésimo, qualquer valor positivo.
    if (saldo > Currency() && saldo <= Currency::fromRaw(100))
        return QStringLiteral("A conta ") + codigo + QStringLiteral(" ") + descricao + QStringLiteral("\r")
            + QStringLiteral("possui saldo atual menor/igual a R$ 0,01");
    return std::nullopt;
}

Status PlanContAntesGravar(Conjunto &plano, const AmbienteRegras &ambiente)
{
    if (Texto(plano, fiscal::campos::DescrCta).isEmpty() && Texto(plano, fiscal::campos::CodCta).isEmpty()) {
        if (Status s = plano.cancel(); !s)
            return s;
        return platform::Status(platform::db::abortError());
    }
    if (plano.state() == platform::db::DatasetState::Insert && Texto(plano, fiscal::campos::GrauCta) != QStringLiteral("5"))
        PadroesSintetica(plano);
    const auto apurado = SaldoAtualApurado(plano);
    if (!apurado)
        return apurado.error();
    if (const auto aviso =
            AvisoSaldoAteUmCentavo(Texto(plano, fiscal::campos::CodCta), Texto(plano, fiscal::campos::DescrCta), *apurado))
        ambiente.informar(*aviso);
    ZerarCampos(plano, ambiente.avisos);
    if (plano.field(fiscal::campos::GrauCta).asFloat() < 5)
        Gravar(plano, fiscal::campos::CodContaReduzido, QString());
    return {};
}

Status PlanContAposGravar(Conjunto &plano, EstadoContabil &estado, const AmbienteRegras &ambiente)
{
    const platform::db::Bookmark linha = plano.bookmark();
    if (Status s = SalvaRede(plano); !s)
        return s;
    if (estado.ContaSinteticaAlterada)
        if (Status s = ArrumaCodCtaGrupo(plano, estado, ambiente); !s)
            return s;
    if (plano.bookmarkValid(linha))
        return plano.gotoBookmark(linha);
    return {};
}

Status ArrumaCodCtaGrupo(Conjunto &plano, EstadoContabil &estado, const AmbienteRegras &ambiente)
{
    const QString filtro = plano.filter();
    const bool filtrado = plano.isFiltered();
    const int grau = static_cast<int>(plano.field(fiscal::campos::GrauCta).asFloat());
    Status resultado;
    if (estado.ContaSinteticaAlterada && grau < 5 && ambiente.avisos
        && ambiente.avisos->simNao(
            QStringLiteral("   O código de uma conta sintética foi alterado.\rDeseja que as contas de nível inferior "
                           "pertencentes \r          a este grupo sejam atualizadas?"))) {
        const double proximo = grau + 1;
        platform::logFailure(plano.setFilter(QString()), u"Plano de contas: filtro");
        platform::logFailure(plano.setFilterCallback([proximo](Conjunto &d) {
                                 return d.field(fiscal::campos::GrauCta).asFloat() == proximo;
                             }),
                             u"Plano de contas: filtro");
        platform::logFailure(plano.setFiltered(true), u"Plano de contas: filtro ligado");
        estado.ContaSinteticaAlterada = false;
        resultado = plano.first();
        while (resultado && !plano.eof()) {
            if (Texto(plano, fiscal::campos::CodCtaGrupo) == estado.CodCtaSinteticaAnterior) {
                resultado = plano.edit();
                if (resultado) {
                    Gravar(plano, fiscal::campos::CodCtaGrupo, estado.CodCtaSinteticaNova);
                    resultado = plano.post();
                }
            }
            if (resultado)
                resultado = plano.next();
        }
        platform::logFailure(plano.setFilterCallback({}), u"Plano de contas: filtro");
        platform::logFailure(plano.setFilter(filtro), u"Plano de contas: filtro");
        platform::logFailure(plano.setFiltered(filtrado), u"Plano de contas: filtro ligado");
    }
    estado.CodCtaSinteticaAnterior.clear();
    estado.CodCtaSinteticaNova.clear();
    return resultado;
}

Status PlanContAntesApagar(Conjunto &plano, const AmbienteRegras &ambiente)
{
    const QString arquivo = QFileInfo(plano.filePath()).fileName();
    if (arquivo.compare(QStringLiteral("CONT.DB"), Qt::CaseInsensitive) == 0)
        return {};
    const QString conta = Texto(plano, fiscal::campos::CodCta);
    if (conta.isEmpty())
        return {};
    // O diário da mesma empresa: o código vem do nome do arquivo do plano aberto.
    const QString codigo = QFileInfo(arquivo).completeBaseName().mid(4);
    const auto nomeDiario = tabelas::NomeArquivoEmpresa(u"DIAR", codigo);
    if (!nomeDiario)
        return {};
    auto diario = CursorVizinho(plano, *nomeDiario);
    if (!diario)
        return diario.error();
    if (!*diario)
        return {};
    auto achou = (*diario)->locate(fiscal::campos::CodCta, {conta});
    if (!achou)
        return achou.error();
    if (*achou)
        return RecusaInformacao(ambiente.avisos,
                                QStringLiteral("Existem lançamentos realizados nesta conta no Livro Diário.\r        "
                                               "Por este motivo, você não pode apagá-la."));
    return {};
}

Status DemoAposInserir(Conjunto &demo, const EstadoContabil &estado)
{
    Gravar(demo, fiscal::campos::CodDemo, estado.CodDemoAtual);
    Gravar(demo, fiscal::campos::Periodo, estado.PeriodoDemo);
    return {};
}

Status DemoAntesGravar(Conjunto &demo, const AmbienteRegras &ambiente)
{
    if (demo.state() != platform::db::DatasetState::Insert)
        return {};
    auto achou = Procurar(demo, fiscal::campos::Codigo_SemAcento, {Texto(demo, fiscal::campos::Codigo_SemAcento)}, true);
    if (!achou)
        return achou.error();
    if (*achou)
        ambiente.informar(QStringLiteral("Código de demonstração já existente."));
    return {};
}

Status HistContAntesGravar(Conjunto &historicos, const AmbienteRegras &ambiente)
{
    if (historicos.state() != platform::db::DatasetState::Insert)
        return {};
    auto achou = Procurar(historicos, fiscal::campos::CodHist, {Texto(historicos, fiscal::campos::CodHist)}, true);
    if (!achou)
        return achou.error();
    if (*achou)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de histórico já existente."));
    return {};
}

Status CentCustAntesGravar(Conjunto &centros, const AmbienteRegras &ambiente)
{
    auto achou = Procurar(centros, fiscal::campos::CodCentCust, {Texto(centros, fiscal::campos::CodCentCust)}, true);
    if (!achou)
        return achou.error();
    // O próprio registro em alteração não conta como repetição.
    const bool outro = *achou && (centros.state() == platform::db::DatasetState::Insert
                                  || **achou != centros.currentRowData().rowId);
    if (outro)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de centro de custo já existente."));
    return {};
}

Status HCCAAntesGravar(Conjunto &hcca, Conjunto &dcca, const AmbienteRegras &ambiente)
{
    const QString codigo = Texto(hcca, fiscal::campos::CCA);
    // Um cabeçalho sem código não pode ser chamado, e as suas linhas ficariam sem dono.
    if (codigo.trimmed().isEmpty())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("O campo \"CCA\" deve ser preenchido."));
    auto achou = Procurar(hcca, fiscal::campos::CCA, {codigo}, false, QStringLiteral("CCA INDEX"));
    if (!achou)
        return achou.error();
    const bool outra = *achou && (hcca.state() == platform::db::DatasetState::Insert
                                  || **achou != hcca.currentRowData().rowId);
    if (outra)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de Contabilização Automática já existente."));
    // As linhas acompanham o código só quando a troca é gravada: uma troca desfeita
    // (Esc, "Cancela alterações") deixa as linhas onde estavam.
    if (hcca.state() == platform::db::DatasetState::Edit)
        return HCCATrocaCodigo(hcca, dcca, hcca.field(fiscal::campos::CCA).oldValue().toString(), codigo);
    return {};
}

Status HCCATrocaCodigo(Conjunto &, Conjunto &dcca, const QString &antigo, const QString &novo)
{
    if (antigo == novo || antigo.isEmpty() || dcca.filePath().isEmpty())
        return {};
    auto cursor = SegundoCursor(dcca);
    if (!cursor)
        return cursor.error();
    platform::db::Table &t = **cursor;
    if (Status s = t.setIndexName(QStringLiteral("CCA INDEX")); !s)
        return s;
    if (Status s = t.setRange({antigo}, {antigo}); !s)
        return s;
    if (Status s = t.first(); !s)
        return s;
    while (!t.isEmpty()) {
        if (Status s = t.edit(); !s)
            return s;
        t.field(fiscal::campos::CCA).setAsString(novo);
        if (Status s = t.post(); !s)
            return s;
        if (Status s = t.first(); !s)
            return s;
    }
    return {};
}

Status HCCAAntesApagar(Conjunto &hcca, Conjunto &dcca)
{
    if (dcca.filePath().isEmpty())
        return {};
    return ApagarFaixa(dcca, QStringLiteral("CCA INDEX"), {Texto(hcca, fiscal::campos::CCA)});
}

Status DCCAAposInserir(Conjunto &dcca, Conjunto &hcca)
{
    Gravar(dcca, fiscal::campos::CCA, Texto(hcca, fiscal::campos::CCA));
    Gravar(dcca, fiscal::campos::Variavel, QStringLiteral("00"));
    return {};
}

Status DCCAAntesGravar(Conjunto &dcca, const AmbienteRegras &ambiente)
{
    const auto algarismos = [](const QString &t) {
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return !t.isEmpty();
    };
    QString variavel = Texto(dcca, fiscal::campos::Variavel);
    while (variavel.endsWith(QLatin1Char(' ')))
        variavel.chop(1);
    if (variavel.size() == 4) {
        // Chamada de outro código de contabilização: tem de ser um código numérico.
        if (!algarismos(variavel))
            return RecusaInformacao(ambiente.avisos, QStringLiteral("CCA inválido."));
        Gravar(dcca, fiscal::campos::DebCred, QString());
        Gravar(dcca, fiscal::campos::CodCta, QString());
        Gravar(dcca, fiscal::campos::Observacoes_SemAcento, QStringLiteral("Chama outro CCA para efeito de integração."));
        return {};
    }
    if (!algarismos(variavel.left(2)))
        Gravar(dcca, fiscal::campos::Variavel, QStringLiteral("00"));
    const QString debCred = Texto(dcca, fiscal::campos::DebCred);
    if (debCred != QStringLiteral("D") && debCred != QStringLiteral("C"))
        return RecusaInformacao(ambiente.avisos,
                                QStringLiteral("Informe se o lançamento é um D= débito ou um C= crédito."));
    if (Texto(dcca, fiscal::campos::CodCta).isEmpty())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Informe a conta"));
    return {};
}

Status LotDAposInserir(Conjunto &lotd, const AmbienteRegras &)
{
    Gravar(lotd, fiscal::campos::Ind_Lcto, QStringLiteral("N"));
    auto cursor = SegundoCursor(lotd);
    if (!cursor)
        return cursor.error();
    double maior = 0;
    platform::db::Table &t = **cursor;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof()) {
        maior = std::max(maior, t.field(fiscal::campos::CodigoRelatorioGerencial).asFloat());
        if (Status s = t.next(); !s)
            return s;
    }
    lotd.field(fiscal::campos::CodigoRelatorioGerencial).setAsFloat(maior + 1);
    return {};
}

Status LotDAntesGravar(Conjunto &lotd, Conjunto &diario, const AmbienteRegras &ambiente)
{
    ZerarCampos(lotd, ambiente.avisos);
    if (HistoricoVazio(lotd) && diario.isActive() && !diario.isEmpty() && !Texto(diario, fiscal::campos::Hist1).isEmpty())
        CopiarHistorico(diario, lotd);
    const Currency debitos = lotd.field(fiscal::campos::TotalDebitos).asCurrency();
    const Currency creditos = lotd.field(fiscal::campos::TotalCreditos).asCurrency();
    const bool correto = debitos == creditos && creditos != Currency();
    Gravar(lotd, fiscal::campos::Situacao_SemAcento, correto ? QStringLiteral("CORRETO") : QStringLiteral("INCORRETO"));
    int formula = 0;
    if (diario.isActive() && diario.masterSource() == &lotd && lotd.state() != platform::db::DatasetState::Insert)
        formula = FormulaDoLancamento(diario);
    lotd.field(fiscal::campos::Formula).setAsFloat(formula);
    return {};
}

Status LotDAposGravar(Conjunto &lotd, Conjunto &diarioSemEventos, Conjunto &diario)
{
    if (diarioSemEventos.filePath().isEmpty() || !diarioSemEventos.isActive())
        return {};
    auto cursor = SegundoCursor(diarioSemEventos);
    if (!cursor)
        return cursor.error();
    platform::db::Table &t = **cursor;
    const QDate data = lotd.field(fiscal::campos::Data).asDate();
    if (Status s = t.setIndexName(QStringLiteral("LOTE INDEX")); !s)
        return s;
    const QVariant lote = lotd.field(fiscal::campos::Lote).value();
    if (Status s = t.setRange({lote}, {lote}); !s)
        return s;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof()) {
        if (t.field(fiscal::campos::Data).asDate() != data) {
            if (Status s = t.edit(); !s)
                return s;
            t.field(fiscal::campos::Data).setAsDate(data);
            if (Status s = t.post(); !s)
                return s;
        }
        if (Status s = t.next(); !s)
            return s;
    }
    if (diario.isActive() && !diario.isEditing())
        return diario.refresh();
    return {};
}

Status LotDAntesApagar(Conjunto &lotd, Conjunto &diario)
{
    if (diario.filePath().isEmpty())
        return {};
    return ApagarFaixa(diario, QStringLiteral("LOTE INDEX"), {lotd.field(fiscal::campos::Lote).value()});
}

Status DiarioAposInserir(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente)
{
    diario.field(fiscal::campos::Data).setValue(lotd.field(fiscal::campos::Data).value());
    diario.field(fiscal::campos::Lote).setValue(lotd.field(fiscal::campos::Lote).value());
    ZerarCampos(diario, ambiente.avisos);
    return {};
}

Status DiarioAntesGravar(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente)
{
    const QDateTime agora = QDateTime::currentDateTime();
    diario.field(fiscal::campos::DataLancto).setAsDate(agora.date());
    diario.field(fiscal::campos::HoraLancto).setAsTime(agora.time());
    if (Texto(diario, fiscal::campos::DebCred) == QStringLiteral("D"))
        diario.field(fiscal::campos::ValorCred).setAsFloat(0.0);
    else
        diario.field(fiscal::campos::ValorDeb).setAsFloat(0.0);
    ZerarCampos(diario, ambiente.avisos);
    if (HistoricoVazio(diario) && lotd.isActive())
        CopiarHistorico(lotd, diario);
    return {};
}

Status SomarTotalLotD(Conjunto &diario, Conjunto &lotd)
{
    if (diario.masterSource() != &lotd || !diario.isActive() || !lotd.isActive())
        return {};
    const platform::db::Bookmark linha = diario.bookmark();
    Currency debitos, creditos;
    diario.disableControls();
    Status s = diario.first();
    while (s && !diario.eof()) {
        debitos += diario.field(fiscal::campos::ValorDeb).asCurrency();
        creditos += diario.field(fiscal::campos::ValorCred).asCurrency();
        s = diario.next();
    }
    if (s && !lotd.isEditing() && !lotd.isEmpty())
        s = lotd.edit();
    if (s && lotd.isEditing()) {
        lotd.field(fiscal::campos::TotalDebitos).setAsCurrency(debitos);
        lotd.field(fiscal::campos::TotalCreditos).setAsCurrency(creditos);
        if (lotd.state() == platform::db::DatasetState::Edit)
            s = lotd.post();
    }
    if (linha.isValid() && diario.bookmarkValid(linha))
        platform::logFailure(diario.gotoBookmark(linha), u"Diário: volta à linha marcada");
    diario.enableControls();
    return s;
}

int FormulaPorQuantidade(int debitos, int creditos)
{
    if (debitos == 1 && creditos == 1)
        return 1;
    if (debitos == 1 && creditos > 1)
        return 2;
    if (debitos > 1 && creditos == 1)
        return 3;
    if (debitos > 1 && creditos > 1)
        return 4;
    return 0;
}

int FormulaDoLancamento(Conjunto &diario)
{
    int debitos = 0, creditos = 0;
    Status s = diario.first();
    while (s && !diario.eof()) {
        if (Texto(diario, fiscal::campos::DebCred) == QStringLiteral("D"))
            ++debitos;
        else
            ++creditos;
        s = diario.next();
    }
    return FormulaPorQuantidade(debitos, creditos);
}

Status BensAtivoAposInserir(Conjunto &bens)
{
    bens.field(fiscal::campos::Ativo).setAsBool(true);
    bens.field(fiscal::campos::FatorDeprAcelerLeg).setAsFloat(1.0);
    return {};
}

Status BensAtivoAntesGravar(Conjunto &bens, const AmbienteRegras &ambiente)
{
    if (bens.field(fiscal::campos::DeprLegalDataInicial).isNull())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Data inicial para depreciação não preenchida."));
    if (bens.field(fiscal::campos::DeprLegalDataFinal).isNull())
        return RecusaInformacao(ambiente.avisos,
                                QStringLiteral("Data final (Término) para depreciação não preenchida."));
    ZerarCampos(bens, ambiente.avisos);
    return {};
}

Status LalurADemoAposInserir(Conjunto &lalur, const AmbienteRegras &ambiente)
{
    Gravar(lalur, fiscal::campos::CodigoEmpresa, ambiente.empresa(fiscal::campos::Codigo));
    ZerarCampos(lalur, ambiente.avisos);
    return {};
}

QString ValorTotalExtenso(const QString &extenso)
{
    if (extenso.startsWith(QStringLiteral(" e ")))
        return extenso.mid(3, 147);
    return extenso;
}

Status HonorariosAntesGravar(Conjunto &honorarios, const AmbienteRegras &ambiente)
{
    ZerarCampos(honorarios, ambiente.avisos);
    Currency total;
    for (int i = 1; i <= 10; ++i)
        total += honorarios.field(QStringLiteral("Valor") + QString::number(i)).asCurrency();
    honorarios.field(fiscal::campos::ValorTotal).setAsCurrency(total);
    const auto extenso = comum::ValorPorExtenso(total);
    // Um total fora do intervalo das palavras não impede o recibo: o aviso diz por
    // quê e o recibo se grava sem o valor por extenso.
    if (!extenso && ambiente.avisos)
        ambiente.avisos->mostrar(common::Interacao::Tipo::Simples, extenso.error().text());
    Gravar(honorarios, fiscal::campos::ValorTotalExtenso, extenso ? ValorTotalExtenso(*extenso) : QString());
    return {};
}

} // namespace fiscal::regras
