// Regras de gravação das tabelas contábeis.
#include "fiscal/regras/regrascontabeis.h"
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

namespace fiscal::regras {

using platform::text::Currency;

namespace {

const QString kHist[] = {QStringLiteral("Hist1"), QStringLiteral("Hist2"), QStringLiteral("Hist3"),
                         QStringLiteral("Hist4"), QStringLiteral("Hist5")};

bool HistoricoVazio(Conjunto &dados)
{
    for (const QString &campo : kHist)
        if (!Texto(dados, campo).isEmpty())
            return false;
    return true;
}

void CopiarHistorico(Conjunto &de, Conjunto &para)
{
    Gravar(para, QStringLiteral("CodHist"), Texto(de, QStringLiteral("CodHist")));
    for (const QString &campo : kHist)
        Gravar(para, campo, Texto(de, campo));
}

void PadroesSintetica(Conjunto &plano)
{
    for (const char *campo : {"CorrCta", "ParteBLalurCta", "EncerraParaBalanco", "ContabPagtoAutom"})
        Gravar(plano, QString::fromLatin1(campo), QStringLiteral("N"));
    Gravar(plano, QStringLiteral("IRPJCta"), QStringLiteral("00"));
    plano.field(QStringLiteral("TaxaDeprCta")).setAsFloat(0.0);
    Gravar(plano, QStringLiteral("BaseParaIR"), QString());
    Gravar(plano, QStringLiteral("BaseParaCSL"), QString());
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

} // namespace

Status PlanContAposInserir(Conjunto &plano, EstadoContabil &estado)
{
    PadroesSintetica(plano);
    plano.field(QStringLiteral("SaldoInicial")).setAsFloat(0.0);
    estado.CodCtaSinteticaAnterior.clear();
    estado.CodCtaSinteticaNova.clear();
    return {};
}

Status PlanContAntesGravar(Conjunto &plano, const AmbienteRegras &ambiente)
{
    if (Texto(plano, QStringLiteral("DescrCta")).isEmpty() && Texto(plano, QStringLiteral("CodCta")).isEmpty()) {
        if (Status s = plano.cancel(); !s)
            return s;
        return platform::Status(platform::db::abortError());
    }
    if (plano.state() == platform::db::DatasetState::Insert && Texto(plano, QStringLiteral("GrauCta")) != QStringLiteral("5"))
        PadroesSintetica(plano);
    const Currency saldo = plano.field(QStringLiteral("SaldoAtual")).asCurrency();
    // Acima de um centésimo de milionésimo: em décimos de milésimo, qualquer valor positivo.
    if (saldo > Currency() && saldo <= Currency::fromRaw(100))
        ambiente.informar(QStringLiteral("A conta ") + Texto(plano, QStringLiteral("CodCta")) + QStringLiteral(" ")
                          + Texto(plano, QStringLiteral("DescrCta")) + QStringLiteral("\r")
                          + QStringLiteral("possui saldo atual menor/igual a R$ 0,01"));
    ZerarCampos(plano, ambiente.avisos);
    if (plano.field(QStringLiteral("GrauCta")).asFloat() < 5)
        Gravar(plano, QStringLiteral("CodContaReduzido"), QString());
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
    const int grau = static_cast<int>(plano.field(QStringLiteral("GrauCta")).asFloat());
    Status resultado;
    if (estado.ContaSinteticaAlterada && grau < 5 && ambiente.avisos
        && ambiente.avisos->simNao(
            QStringLiteral("   O código de uma conta sintética foi alterado.\rDeseja que as contas de nível inferior "
                           "pertencentes \r          a este grupo sejam atualizadas?"))) {
        const double proximo = grau + 1;
        platform::logFailure(plano.setFilter(QString()), u"Plano de contas: filtro");
        platform::logFailure(plano.setFilterCallback([proximo](Conjunto &d) {
                                 return d.field(QStringLiteral("GrauCta")).asFloat() == proximo;
                             }),
                             u"Plano de contas: filtro");
        platform::logFailure(plano.setFiltered(true), u"Plano de contas: filtro ligado");
        estado.ContaSinteticaAlterada = false;
        resultado = plano.first();
        while (resultado && !plano.eof()) {
            if (Texto(plano, QStringLiteral("CodCtaGrupo")) == estado.CodCtaSinteticaAnterior) {
                resultado = plano.edit();
                if (resultado) {
                    Gravar(plano, QStringLiteral("CodCtaGrupo"), estado.CodCtaSinteticaNova);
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
    const QString conta = Texto(plano, QStringLiteral("CodCta"));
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
    auto achou = (*diario)->locate(QStringLiteral("CodCta"), {conta});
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
    Gravar(demo, QStringLiteral("CodDemo"), estado.CodDemoAtual);
    Gravar(demo, QStringLiteral("Periodo"), estado.PeriodoDemo);
    return {};
}

Status DemoAntesGravar(Conjunto &demo, const AmbienteRegras &ambiente)
{
    if (demo.state() != platform::db::DatasetState::Insert)
        return {};
    auto achou = Procurar(demo, QStringLiteral("Codigo"), {Texto(demo, QStringLiteral("Codigo"))}, true);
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
    auto achou = Procurar(historicos, QStringLiteral("CodHist"), {Texto(historicos, QStringLiteral("CodHist"))}, true);
    if (!achou)
        return achou.error();
    if (*achou)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de histórico já existente."));
    return {};
}

Status CentCustAntesGravar(Conjunto &centros, const AmbienteRegras &ambiente)
{
    auto achou = Procurar(centros, QStringLiteral("CodCentCust"), {Texto(centros, QStringLiteral("CodCentCust"))}, true);
    if (!achou)
        return achou.error();
    // O próprio registro em alteração não conta como repetição.
    const bool outro = *achou && (centros.state() == platform::db::DatasetState::Insert
                                  || **achou != centros.currentRowData().rowId);
    if (outro)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de centro de custo já existente."));
    return {};
}

Status HCCAAntesGravar(Conjunto &hcca, const AmbienteRegras &ambiente)
{
    auto achou = Procurar(hcca, QStringLiteral("CCA"), {Texto(hcca, QStringLiteral("CCA"))}, false,
                          QStringLiteral("CCA INDEX"));
    if (!achou)
        return achou.error();
    const bool outra = *achou && (hcca.state() == platform::db::DatasetState::Insert
                                  || **achou != hcca.currentRowData().rowId);
    if (outra)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Código de Contabilização Automática já existente."));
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
        t.field(QStringLiteral("CCA")).setAsString(novo);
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
    return ApagarFaixa(dcca, QStringLiteral("CCA INDEX"), {Texto(hcca, QStringLiteral("CCA"))});
}

Status DCCAAposInserir(Conjunto &dcca, Conjunto &hcca)
{
    Gravar(dcca, QStringLiteral("CCA"), Texto(hcca, QStringLiteral("CCA")));
    Gravar(dcca, QStringLiteral("Variavel"), QStringLiteral("00"));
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
    QString variavel = Texto(dcca, QStringLiteral("Variavel"));
    while (variavel.endsWith(QLatin1Char(' ')))
        variavel.chop(1);
    if (variavel.size() == 4) {
        // Chamada de outro código de contabilização: tem de ser um código numérico.
        if (!algarismos(variavel))
            return RecusaInformacao(ambiente.avisos, QStringLiteral("CCA inválido."));
        Gravar(dcca, QStringLiteral("DebCred"), QString());
        Gravar(dcca, QStringLiteral("CodCta"), QString());
        Gravar(dcca, QStringLiteral("Observacoes"), QStringLiteral("Chama outro CCA para efeito de integração."));
        return {};
    }
    if (!algarismos(variavel.left(2)))
        Gravar(dcca, QStringLiteral("Variavel"), QStringLiteral("00"));
    const QString debCred = Texto(dcca, QStringLiteral("DebCred"));
    if (debCred != QStringLiteral("D") && debCred != QStringLiteral("C"))
        return RecusaInformacao(ambiente.avisos,
                                QStringLiteral("Informe se o lançamento é um D= débito ou um C= crédito."));
    if (Texto(dcca, QStringLiteral("CodCta")).isEmpty())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Informe a conta"));
    return {};
}

Status LotDAposInserir(Conjunto &lotd, const AmbienteRegras &)
{
    Gravar(lotd, QStringLiteral("Ind_Lcto"), QStringLiteral("N"));
    auto cursor = SegundoCursor(lotd);
    if (!cursor)
        return cursor.error();
    double maior = 0;
    platform::db::Table &t = **cursor;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof()) {
        maior = std::max(maior, t.field(QStringLiteral("CodigoRelatorioGerencial")).asFloat());
        if (Status s = t.next(); !s)
            return s;
    }
    lotd.field(QStringLiteral("CodigoRelatorioGerencial")).setAsFloat(maior + 1);
    return {};
}

Status LotDAntesGravar(Conjunto &lotd, Conjunto &diario, const AmbienteRegras &ambiente)
{
    ZerarCampos(lotd, ambiente.avisos);
    if (HistoricoVazio(lotd) && diario.isActive() && !diario.isEmpty() && !Texto(diario, QStringLiteral("Hist1")).isEmpty())
        CopiarHistorico(diario, lotd);
    const Currency debitos = lotd.field(QStringLiteral("TotalDebitos")).asCurrency();
    const Currency creditos = lotd.field(QStringLiteral("TotalCreditos")).asCurrency();
    const bool correto = debitos == creditos && creditos != Currency();
    Gravar(lotd, QStringLiteral("Situacao"), correto ? QStringLiteral("CORRETO") : QStringLiteral("INCORRETO"));
    int formula = 0;
    if (diario.isActive() && diario.masterSource() == &lotd && lotd.state() != platform::db::DatasetState::Insert)
        formula = FormulaDoLancamento(diario);
    lotd.field(QStringLiteral("Formula")).setAsFloat(formula);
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
    const QDate data = lotd.field(QStringLiteral("Data")).asDate();
    if (Status s = t.setIndexName(QStringLiteral("LOTE INDEX")); !s)
        return s;
    const QVariant lote = lotd.field(QStringLiteral("Lote")).value();
    if (Status s = t.setRange({lote}, {lote}); !s)
        return s;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof()) {
        if (t.field(QStringLiteral("Data")).asDate() != data) {
            if (Status s = t.edit(); !s)
                return s;
            t.field(QStringLiteral("Data")).setAsDate(data);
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
    return ApagarFaixa(diario, QStringLiteral("LOTE INDEX"), {lotd.field(QStringLiteral("Lote")).value()});
}

Status DiarioAposInserir(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente)
{
    diario.field(QStringLiteral("Data")).setValue(lotd.field(QStringLiteral("Data")).value());
    diario.field(QStringLiteral("Lote")).setValue(lotd.field(QStringLiteral("Lote")).value());
    ZerarCampos(diario, ambiente.avisos);
    return {};
}

Status DiarioAntesGravar(Conjunto &diario, Conjunto &lotd, const AmbienteRegras &ambiente)
{
    const QDateTime agora = QDateTime::currentDateTime();
    diario.field(QStringLiteral("DataLancto")).setAsDate(agora.date());
    diario.field(QStringLiteral("HoraLancto")).setAsTime(agora.time());
    if (Texto(diario, QStringLiteral("DebCred")) == QStringLiteral("D"))
        diario.field(QStringLiteral("ValorCred")).setAsFloat(0.0);
    else
        diario.field(QStringLiteral("ValorDeb")).setAsFloat(0.0);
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
        debitos += diario.field(QStringLiteral("ValorDeb")).asCurrency();
        creditos += diario.field(QStringLiteral("ValorCred")).asCurrency();
        s = diario.next();
    }
    if (s && !lotd.isEditing() && !lotd.isEmpty())
        s = lotd.edit();
    if (s && lotd.isEditing()) {
        lotd.field(QStringLiteral("TotalDebitos")).setAsCurrency(debitos);
        lotd.field(QStringLiteral("TotalCreditos")).setAsCurrency(creditos);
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
        if (Texto(diario, QStringLiteral("DebCred")) == QStringLiteral("D"))
            ++debitos;
        else
            ++creditos;
        s = diario.next();
    }
    return FormulaPorQuantidade(debitos, creditos);
}

Status BensAtivoAposInserir(Conjunto &bens)
{
    bens.field(QStringLiteral("Ativo")).setAsBool(true);
    bens.field(QStringLiteral("FatorDeprAcelerLeg")).setAsFloat(1.0);
    return {};
}

Status BensAtivoAntesGravar(Conjunto &bens, const AmbienteRegras &ambiente)
{
    if (bens.field(QStringLiteral("DeprLegalDataInicial")).isNull())
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Data inicial para depreciação não preenchida."));
    if (bens.field(QStringLiteral("DeprLegalDataFinal")).isNull())
        return RecusaInformacao(ambiente.avisos,
                                QStringLiteral("Data final (Término) para depreciação não preenchida."));
    ZerarCampos(bens, ambiente.avisos);
    return {};
}

Status LalurADemoAposInserir(Conjunto &lalur, const AmbienteRegras &ambiente)
{
    Gravar(lalur, QStringLiteral("CodigoEmpresa"), ambiente.empresa(QStringLiteral("Código")));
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
    honorarios.field(QStringLiteral("ValorTotal")).setAsCurrency(total);
    const auto extenso = comum::ValorPorExtenso(total);
    if (!extenso)
        return extenso.error();
    Gravar(honorarios, QStringLiteral("ValorTotalExtenso"), ValorTotalExtenso(*extenso));
    return {};
}

} // namespace fiscal::regras
