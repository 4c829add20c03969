/*
 * Applies the rules for entering one note in the sales or purchase book. On entering a field it
 * proposes values from the last note or the preferences; on leaving it, it checks the content and
 * derives other fields; at the end it checks the sums and saves. Nearly all state is in the
 * current record of the datasets received, and the answers go back as results for the window to
 * show or ask about. Gravar posts, stores the memory, refreshes the lines of the same note and
 * only then inserts the next record. The memory is separate for each book and shared by all
 * instances.
 */
#include "fiscal/escrita/lancamentolivro.h"
#include "fiscal/escrita/comandoslivros.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"
#include "platform/db/field.h"

#include <QDate>

namespace fiscal::escrita {

namespace cp = fiscal::campos;
using platform::db::Dataset;
using platform::db::DatasetState;

// The two memories are static, so they outlive the entry window and are there when it is opened
// again. They are returned by reference: changing the result changes what the next note receives.
MemoriaUltimaNF &MemoriaDoLivro(Livro livro)
{
    static MemoriaUltimaNF saidas, entradas;
    return livro == Livro::Saidas ? saidas : entradas;
}

namespace {

// Os quinze campos de valor que ZeraCampos completa com zero.
const QString *camposValores()
{
    // The empty string at the end stops the loop in ZeraCampos, so a new field has to be inserted
    // before it.
    static const QString campos[] = {cp::Valor_Contabil, cp::Base_de_Calculo_do_ICMS, cp::BC_Dif_de_Aliquotas,
                                     cp::Aliquota_do_ICMS, cp::ICMS, cp::Isento_de_ICMS, cp::Outras_ICMS,
                                     cp::Base_de_Calculo_do_IPI, cp::Aliquota_do_IPI, cp::IPI, cp::Isento_de_IPI,
                                     cp::Outras_IPI, cp::BCIcmsST, cp::IMPFONTE, cp::IPI_nao_aproveitavel, QString()};
    return campos;
}

} // namespace

// Only the pointers are kept; the datasets must outlive this object.
LancamentoLivro::LancamentoLivro(ConjuntosLancamento conjuntos) : m_c(std::move(conjuntos)) {}

bool LancamentoLivro::emEdicao() const { return m_c.notas && m_c.notas->isEditing(); }

QString LancamentoLivro::texto(const QString &campo) const { return notas().field(campo).asString(); }

Moeda LancamentoLivro::valor(const QString &campo) const { return notas().field(campo).asCurrency(); }

void LancamentoLivro::definir(const QString &campo, const QString &v) { notas().field(campo).setAsString(v); }

void LancamentoLivro::definirValor(const QString &campo, Moeda v) { notas().field(campo).setAsCurrency(v); }

// A missing or closed company table reads as an empty text. The rules that compare this value then
// simply do not apply, without an error.
QString LancamentoLivro::empresa(const QString &campo) const
{
    return m_c.empresas && m_c.empresas->isActive() ? m_c.empresas->field(campo).asString() : QString();
}

bool LancamentoLivro::empresaLogica(const QString &campo) const
{
    return m_c.empresas && m_c.empresas->isActive() && m_c.empresas->field(campo).asBool();
}

QString LancamentoLivro::preferencia(const QString &campo) const
{
    return m_c.preferencias && m_c.preferencias->isActive() ? m_c.preferencias->field(campo).asString() : QString();
}

bool LancamentoLivro::contribuinteIpi() const { return empresaLogica(cp::Contribuinte_do_IPI); }

bool LancamentoLivro::colunaIsentas() const
{
    return m_c.preferencias && m_c.preferencias->isActive() && m_c.preferencias->field(cp::ColunaIsentas).asBool();
}

bool LancamentoLivro::variosAnexos() const { return empresa(cp::SN_VariosAnexos) == u"S"; }

bool LancamentoLivro::optanteSimples() const { return empresaLogica(cp::Optante_pelo_Simples); }

// Requires the company to have the tax by entry and to be outside Simples. In the sales every note
// then qualifies; in the purchases only those whose CFOP is in the list of returns.
bool LancamentoLivro::pedeDarf() const
{
    if (!empresaLogica(cp::IRPJ_p_lancamento) || empresaLogica(cp::Optante_pelo_Simples))
        return false;
    if (m_c.livro == Livro::Saidas)
        return true;
    // The codes are compared with the dot, as in "1.31", so a CFOP written without it is not found
    // here.
    static const QStringList devolucoes{QStringLiteral("1.31"), QStringLiteral("1.32"), QStringLiteral("2.31"),
                                        QStringLiteral("2.32"), QStringLiteral("3.31"), QStringLiteral("3.32")};
    return devolucoes.contains(texto(cp::CFOP));
}

bool LancamentoLivro::pedeReducao() const
{
    // A microempresa não tem base: a composição termina antes da redução.
    return empresaLogica(cp::Reducao_de_BC_no_ICMS) && empresa(cp::Tipo_de_empresa).trimmed() != u"2";
}

bool LancamentoLivro::mostraExclusoes() const { return empresa(cp::UF) == u"MG"; }

QString LancamentoLivro::razaoSocial() const { return empresa(cp::Razao_Social); }

// The position follows the option offered to the user: option 1 is at index 0 and option 10 at
// index 9. ComporValorContabil relies on this order.
std::array<QString, 10> LancamentoLivro::percentuaisReducao() const
{
    static const QString campos[10] = {cp::Reducao_BC_ICMS_1, cp::Reducao_BC_ICMS_2, cp::Reducao_BC_ICMS_3,
                                       cp::Reducao_BC_ICMS_4, cp::Reducao_BC_ICMS_5, cp::Reducao_BC_ICMS_6,
                                       cp::Reducao_BC_ICMS_7, cp::Reducao_BC_ICMS_8, cp::Reducao_BC_ICMS_9,
                                       cp::Reducao_BC_ICMS_10};
    std::array<QString, 10> p;
    for (int i = 0; i < 10; ++i)
        p[static_cast<size_t>(i)] = preferencia(campos[i]);
    return p;
}

// Decides between the old and the new CFOP rules: 2002 is old, 2003 is new. A missing or
// non-numeric year counts as new.
bool LancamentoLivro::exercicioAntigo() const
{
    bool ok = false;
    const int ano = m_c.exercicio ? m_c.exercicio().toInt(&ok) : 0;
    return ok && ano <= 2002;
}

// Proposes a value when a field is entered, only in a new record, and tells whether the field was
// changed. Some fields are filled just when empty; series, subseries and CFOP take the remembered
// value even over an existing one.
bool LancamentoLivro::PreencherAoEntrar(const QString &campo, bool subitemHabilitado)
{
    if (notas().state() != DatasetState::Insert)
        return false;
    const MemoriaUltimaNF &m = MemoriaDoLivro(m_c.livro);
    const bool comMemoria = !m.vazia();
    const bool saidas = m_c.livro == Livro::Saidas;
    const auto seVazio = [&](const QString &valor) {
        if (!texto(campo).isEmpty() || valor.isEmpty())
            return false;
        definir(campo, valor);
        return true;
    };
    // Without a memory nothing is written; otherwise an empty memory would erase what is in the
    // field. With a memory, even an empty remembered value replaces the present one.
    const auto sobrepor = [&](const QString &valor) {
        if (!comMemoria || texto(campo) == valor)
            return false;
        definir(campo, valor);
        return true;
    };
    if (campo == cp::Dia_Mes)
        return seVazio(m.diaMes);
    if (campo == cp::Emissao) {
        bool mudou = false;
        // For the first purchase without a remembered issue date, the day and month of the entry
        // are used if the preference asks for it.
        if (!saidas && m.emissao.isEmpty() && texto(campo).isEmpty() && !texto(cp::Dia_Mes).isEmpty()
            && m_c.preferencias && m_c.preferencias->isActive()
            && m_c.preferencias->field(cp::Emissao_Entradas).asBool()) {
            definir(campo, texto(cp::Dia_Mes));
            mudou = true;
        }
        // After the copy above, seVazio returns false because the memory is empty, so mudou is
        // what reports the change.
        return seVazio(m.emissao) || mudou;
    }
    if (campo == cp::Especie)
        return comMemoria ? seVazio(m.especie) : seVazio(preferencia(saidas ? cp::Especie_Saidas : cp::Especie_Entradas));
    if (campo == cp::Serie)
        return comMemoria ? sobrepor(m.serie) : seVazio(preferencia(saidas ? cp::Serie_Saidas : cp::Serie_Entradas));
    if (campo == cp::SubSerie)
        return sobrepor(m.subSerie);
    if (campo == cp::CFOP)
        return sobrepor(m.cfop);
    if (campo == cp::Nota)
        return seVazio(m.nota);
    if (campo == cp::UF)
        return seVazio(m.uf);
    if (campo == cp::Observacoes)
        return seVazio(m.observacoes);
    if (campo == cp::CGCCPF)
        return seVazio(m.cgcCpf);
    if (campo == cp::CODCONTA)
        return seVazio(m.codConta);
    if (campo == cp::Descricao_CFOP)
        return subitemHabilitado && seVazio(m.descricaoCfop);
    return false;
}

// Numbers the line by counting those already recorded for the same note: with two, the new one is
// 3. The count is right only after AtualizarMesmaNota has applied the filter for this note, which
// is why SairCfop calls it first.
void LancamentoLivro::NumerarSequencia()
{
    if (notas().state() != DatasetState::Insert || !m_c.mesmaNota)
        return;
    const qint64 linhas = m_c.mesmaNota->isActive() ? m_c.mesmaNota->recordCount() : 0;
    definir(cp::No_de_Ordem_do_Lancamento, QString::number(linhas + 1));
}

// An invalid date leaves the Data field as it was and gives no message, unlike SairDiaMes, which
// refuses it.
void LancamentoLivro::definirDataDoDiaMes()
{
    const QString diaMes = texto(cp::Dia_Mes);
    const QDate data = QDate::fromString(diaMes + u'/' + (m_c.exercicio ? m_c.exercicio() : QString()),
                                         QStringLiteral("dd/MM/yyyy"));
    if (data.isValid())
        notas().field(cp::Data).setAsDate(data);
}

// Checks the day and month and then, with the year of the exercise, writes the full date. Outside
// editing only the first check is made and nothing is written.
Checagem LancamentoLivro::SairDiaMes()
{
    Checagem c = ConferirDiaMes(texto(cp::Dia_Mes));
    if (c.recusa || !emEdicao())
        return c;
    const QString textoData = texto(cp::Dia_Mes) + u'/' + (m_c.exercicio ? m_c.exercicio() : QString());
    const QDate data = QDate::fromString(textoData, QStringLiteral("dd/MM/yyyy"));
    // The year can make the difference: 29/02 exists in 2012 but not in 2010.
    if (!data.isValid()) {
        c.mensagens << u'\'' + textoData + QStringLiteral("' não é uma data válida.");
        c.recusa = true;
        return c;
    }
    notas().field(cp::Data).setAsDate(data);
    return c;
}

Checagem LancamentoLivro::SairEmissao()
{
    Checagem c = ConferirEmissao(texto(cp::Emissao));
    if (c.recusa || !emEdicao())
        return c;
    const QString diaMes = texto(cp::Dia_Mes), emissao = texto(cp::Emissao);
    // The adjustment needs the day of both dates. The field is written only when the result
    // differs, so leaving it unchanged does not touch the record.
    if (!diaMes.left(2).isEmpty() && !emissao.left(2).isEmpty()) {
        const QString ajustada = AjustarEmissao(diaMes, emissao);
        if (ajustada != emissao)
            definir(cp::Emissao, ajustada);
    }
    return c;
}

Checagem LancamentoLivro::SairEspecie()
{
    Checagem c;
    if (!emEdicao() || !m_c.modelos)
        return c;
    // The kind leads to its document model, and the model is what goes into the series: "02"
    // becomes "D-1" and the others are copied. A kind not found gives an invalid QVariant and is
    // refused.
    const QVariant modelo =
        m_c.modelos->lookup(cp::Especie_SemAcento, {texto(cp::Especie)}, cp::Modelo);
    if (!modelo.isValid()) {
        c.mensagens << mensagens::EspecieNaoCadastrada();
        c.recusa = true;
        return c;
    }
    const QString m = modelo.toString();
    definir(cp::Serie, m == u"02" ? QStringLiteral("D-1") : m);
    return c;
}

void LancamentoLivro::SairNota(const QString &campo)
{
    if (!emEdicao())
        return;
    const QString atual = texto(campo);
    // The end of the range is optional, so an empty one stays empty; an empty Nota still goes
    // through CompletarNota.
    if (campo == cp::NotaA && atual.isEmpty())
        return;
    const QString completa = CompletarNota(atual);
    if (completa != atual)
        definir(campo, completa);
}

// On success the table is left on the row found, and SairCfop reads the other columns from there.
// The table is handed back even when the code is not found.
bool LancamentoLivro::localizarCfop(const QString &cfop, Dataset *&tabela)
{
    tabela = exercicioAntigo() ? m_c.cfopAntigo : m_c.novoCfop;
    if (!tabela || !tabela->isActive())
        return false;
    QString codigo = cfop;
    // The old table is searched without the dot: "5.91" is looked up as "591".
    if (exercicioAntigo())
        codigo.remove(u'.');
    if (codigo.isEmpty())
        return false;
    const auto achou = tabela->locate(cp::CFOP, {codigo});
    return achou && *achou;
}

// Refuses a code that does not exist, then one that does not fit the book, and only after that
// derives annex, state question and line number. The fields read from the table depend on
// localizarCfop having found the row.
SaidaCfop LancamentoLivro::SairCfop()
{
    SaidaCfop r;
    const QString cfop = texto(cp::CFOP);
    Dataset *tabela = nullptr;
    if (!localizarCfop(cfop, tabela)) {
        r.checagem.mensagens << mensagens::CfopInexistente();
        r.checagem.recusa = true;
        return r;
    }
    const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
    const bool saidas = m_c.livro == Livro::Saidas;
    // For a purchase by a Simples company under the new codes, a code marked as a return asks for
    // the annex: company types 1 and 2 receive "01" and type 3 receives "02".
    if (!saidas && !exercicioAntigo() && empresaLogica(cp::Optante_pelo_Simples)) {
        const bool devolucao = tabela->field(cp::CfTotDevFat).asString() == u"S";
        r.mostrarAnexo = devolucao;
        if (devolucao) {
            const QString tipo = empresa(cp::Tipo_de_empresa).trimmed();
            if (emEdicao() && (tipo == u"1" || tipo == u"2"))
                definir(cp::SN_CodAnexo, QStringLiteral("01"));
            else if (emEdicao() && tipo == u"3")
                definir(cp::SN_CodAnexo, QStringLiteral("02"));
            r.checagem.mensagens << mensagens::AnexoDevolucao();
        }
    }
    // The first digit tells the direction: 5, 6 and 7 are sales, 1, 2 and 3 are purchases.
    const QString validos = saidas ? QStringLiteral("567") : QStringLiteral("123");
    if (primeiro.isNull() || !validos.contains(primeiro)) {
        // Nas saídas o foco só volta ao campo; nas entradas há a mensagem.
        if (!saidas)
            r.checagem.mensagens << mensagens::CfopInvalidoEntradas();
        r.checagem.recusa = true;
        return r;
    }
    // Comes after the rule for returns, so an annex registered for the CFOP prevails over the one
    // set there; an empty one leaves it alone.
    if (emEdicao() && variosAnexos() && !exercicioAntigo() && tabela == m_c.novoCfop) {
        const QString anexo = tabela->field(cp::SN_CodAnexo).asString();
        if (!anexo.isEmpty())
            definir(cp::SN_CodAnexo, anexo);
    }
    // Must come before NumerarSequencia, which counts the rows this filter lets through. A failure
    // is logged and does not stop the entry.
    platform::logFailure(AtualizarMesmaNota(), u"lançamento: linhas da mesma nota");
    const QString ufNota = texto(cp::UF), ufEmpresa = empresa(cp::UF);
    const QChar dentro = saidas ? u'5' : u'1', fora = saidas ? u'6' : u'2';
    // Compares the digit with the states: a sale from SP to RJ under 5102 asks, and so does one
    // from SP to SP under 6102. It is a question, not a refusal, and codes starting with 7 or 3 do
    // not raise it.
    if ((primeiro == dentro && ufNota != ufEmpresa) || (primeiro == fora && ufNota == ufEmpresa))
        r.perguntarUf = true;
    // In the old format the two digits after the dot are at positions 2 and 3, so "5.99" has a
    // subitem.
    r.subitem = exercicioAntigo() && cfop.mid(2, 2) == u"99";
    if (!saidas)
        NumerarSequencia();
    return r;
}

// Formats the CNPJ or CPF, looks it up and either copies the participant's data into the note or
// returns the question about registering it. The record is put into editing when needed, since the
// note may only be under consultation.
SaidaParticipante LancamentoLivro::SairParticipante()
{
    SaidaParticipante r;
    const QString digitado = texto(cp::CGCCPF);
    r.texto = FormatarCnpjCpf(digitado);
    if (r.texto != digitado) {
        if (!emEdicao())
            platform::logFailure(notas().edit(), u"lançamento: editar para o CNPJ");
        definir(cp::CGCCPF, r.texto);
    }
    r.achado = localizarParticipante(r.texto);
    Dataset *f = m_c.fornecedores;
    // A positive result also guarantees that the participants table exists, is open and stands on
    // the right row, so f can be used without another check.
    if (r.achado) {
        if (!emEdicao())
            platform::logFailure(notas().edit(), u"lançamento: editar para o participante");
        definir(cp::CGCCPF, f->field(cp::CGC).asString());
        definir(cp::Razao_Social, f->field(cp::Razao_Social).asString());
        definir(cp::Inscricao_Estadual, f->field(cp::Inscricao_Estadual).asString());
        definir(cp::UF, f->field(cp::Estado).asString());
        if (m_c.livro == Livro::Entradas) {
            // The size "00", "10" or "20" becomes "0", "1" or "2"; with any other value the field
            // keeps what it had.
            const QString porte = f->field(cp::FornMEouEPP).asString();
            if (porte == u"00")
                definir(cp::BnfcFscl, QStringLiteral("0"));
            else if (porte == u"10")
                definir(cp::BnfcFscl, QStringLiteral("1"));
            else if (porte == u"20")
                definir(cp::BnfcFscl, QStringLiteral("2"));
        }
        return r;
    }
    const QString cabecalho = m_c.livro == Livro::Saidas
                                  ? QStringLiteral("Tabela: Livro Saídas.\r\rCliente ou Fornecedor não cadastrado. \rCNPJ: ")
                                  : QStringLiteral("Tabela: Livro Entradas.\r\rFornecedor não cadastrado. \rCNPJ: ");
    r.pergunta = cabecalho + texto(cp::CGCCPF) + QStringLiteral("\rNF: ") + texto(cp::Nota)
                 + QStringLiteral("\rDeseja cadastrá-lo agora ?");
    return r;
}

bool LancamentoLivro::localizarParticipante(const QString &cnpj)
{
    Dataset *f = m_c.fornecedores;
    if (!f || !f->isActive())
        return false;
    const auto achou = f->locate(cp::CGC, {cnpj});
    return achou && *achou;
}

// Places the participants table on the one of the current note without changing the note. The
// stored number is formatted first, because the register is searched by the formatted text.
bool LancamentoLivro::LocalizarParticipante()
{
    const QString gravado = texto(cp::CGCCPF);
    if (gravado.trimmed().isEmpty())
        return false;
    return localizarParticipante(FormatarCnpjCpf(gravado));
}

bool LancamentoLivro::PrepararNotaAcobertada()
{
    // A nota que acoberta o transporte é só das saídas; a entrada de um conhecimento
    // não tem esses campos.
    if (m_c.livro != Livro::Saidas)
        return false;
    // The series is compared with document models because SairEspecie writes the model there.
    const QString modelo = texto(cp::Serie);
    if (modelo != u"08" && modelo != u"09" && modelo != u"10")
        return false;
    // Updates Data from the day and month first, as Data is what fills the issue date of the
    // covered note below. A date already recorded there is kept.
    definirDataDoDiaMes();
    if (notas().field(cp::NFAcbt_DtEmss).isNull())
        notas().field(cp::NFAcbt_DtEmss).setAsDate(notas().field(cp::Data).asDate());
    return true;
}

// Distributes the accounting value over the tax columns and returns the field that should receive
// the focus. The null values are zeroed first, so the columns not chosen here are left with a
// number.
FocoComposicao LancamentoLivro::ComporValorContabil(std::optional<int> opcaoReducao)
{
    if (!emEdicao())
        return FocoComposicao::Nenhum;
    ZeraCampos();
    const Moeda vc = valor(cp::Valor_Contabil);
    const bool isentas = colunaIsentas();
    if (contribuinteIpi())
        definirValor(isentas ? cp::Isento_de_IPI : cp::Outras_IPI, vc);
    // For company type 2 the whole value goes to exempt or other, according to the preference, and
    // no base is calculated.
    if (empresa(cp::Tipo_de_empresa).trimmed() == u"2") {
        definirValor(isentas ? cp::Isento_de_ICMS : cp::Outras_ICMS, vc);
        return isentas ? FocoComposicao::IsentoIcms : FocoComposicao::OutrasIcms;
    }
    Moeda base = vc;
    // Options 1 to 10 become indexes 0 to 9; outside this range, or without an option, the base is
    // the whole value. A percentage that cannot be read counts as zero.
    if (opcaoReducao && *opcaoReducao >= 1 && *opcaoReducao <= 10) {
        const auto percentual = LerNumero(percentuaisReducao()[static_cast<size_t>(*opcaoReducao - 1)]);
        base = BaseReduzida(vc, percentual.value_or(0));
    }
    definirValor(cp::Base_de_Calculo_do_ICMS, base.roundedHalfUp(2));
    return FocoComposicao::BaseIcms;
}

// After the base is set, puts the rest of the accounting value in exempt or other and proposes the
// ICMS rate. When the window is closing, it only completes the nulls and rounds the base.
void LancamentoLivro::SairBaseIcms(bool fechando)
{
    ZeraCampos();
    if (emEdicao())
        definirValor(cp::Base_de_Calculo_do_ICMS, valor(cp::Base_de_Calculo_do_ICMS).roundedHalfUp(2));
    if (fechando)
        return;
    const Moeda base = valor(cp::Base_de_Calculo_do_ICMS);
    definirValor(colunaIsentas() ? cp::Isento_de_ICMS : cp::Outras_ICMS, Remanescente(valor(cp::Valor_Contabil), base));
    const QString cfop = texto(cp::CFOP);
    // A null or zero internal rate counts as not informed, so that each book can apply its own
    // fallback.
    const auto interna = [&]() -> std::optional<double> {
        if (!m_c.empresas || !m_c.empresas->isActive() || m_c.empresas->field(cp::AliqIcms).isNull())
            return std::nullopt;
        const double a = m_c.empresas->field(cp::AliqIcms).asFloat();
        return a == 0 ? std::nullopt : std::optional<double>(a);
    };
    Dataset &n = notas();
    if (m_c.livro == Livro::Saidas) {
        EmpresaAliquotas e;
        e.simplesEstadual = empresaLogica(cp::Optante_Simples_Estadual);
        e.aliquotaSimplesEstadual = LerNumero(empresa(cp::Aliq_Simples_Estadual)).value_or(0);
        e.aliquotaInterna = interna();
        n.field(cp::Aliquota_do_ICMS).setAsFloat(AliquotaIcmsSaida(cfop, e, n.field(cp::Aliquota_do_ICMS).asFloat()));
    } else if (cfop.startsWith(u'1')) {
        n.field(cp::Aliquota_do_ICMS).setAsFloat(interna().value_or(18.0));
        definir(cp::Portaria_CAT, QStringLiteral("0"));
    }
    // Has to be last, since the lines above may have proposed a rate: a zero base must end with a
    // zero rate.
    if (base == Moeda() && emEdicao())
        n.field(cp::Aliquota_do_ICMS).setAsFloat(0);
}

bool LancamentoLivro::DiferencialAposBase() const
{
    const QString cfop = texto(cp::CFOP).trimmed();
    return m_c.livro == Livro::Saidas && exercicioAntigo() && (cfop == u"5.91" || cfop == u"6.91");
}

Aliquota LancamentoLivro::ConferirAliquotaIcms() const
{
    const QString t = notas().field(cp::Aliquota_do_ICMS).asString();
    return m_c.livro == Livro::Saidas ? ConferirAliquotaIcmsSaida(t) : ConferirAliquotaInteira(t);
}

Aliquota LancamentoLivro::ConferirAliquotaIpi() const
{
    return ConferirAliquotaInteira(notas().field(cp::Aliquota_do_IPI).asString());
}

// With a base of zero or less the recorded tax is left as it is, not replaced with zero.
void LancamentoLivro::CalcularIcms()
{
    const Moeda base = valor(cp::Base_de_Calculo_do_ICMS);
    if (base > Moeda())
        definirValor(cp::ICMS, ValorImposto(base, notas().field(cp::Aliquota_do_ICMS).asFloat()));
}

void LancamentoLivro::CalcularIpi()
{
    const Moeda base = valor(cp::Base_de_Calculo_do_IPI);
    if (base > Moeda())
        definirValor(cp::IPI, ValorImposto(base, notas().field(cp::Aliquota_do_IPI).asFloat()));
}

// Applies to codes starting with 2, purchases from other states: the base of the differential
// starts from the whole accounting value, replacing what was there.
void LancamentoLivro::EntrarDiferencial()
{
    if (!emEdicao() || !texto(cp::CFOP).startsWith(u'2'))
        return;
    definirValor(cp::BC_Dif_de_Aliquotas, valor(cp::Valor_Contabil));
    definir(cp::Portaria_CAT, QStringLiteral("6"));
}

// Any content that reads as a number is accepted. Otherwise the field returns to "0" and the
// message goes back to the window.
Checagem LancamentoLivro::SairDiferencial()
{
    if (!emEdicao() || LerNumero(texto(cp::Portaria_CAT).trimmed()))
        return {};
    definir(cp::Portaria_CAT, QStringLiteral("0"));
    return {{mensagens::DiferencialInvalido()}, true, false};
}

void LancamentoLivro::MarcarCancelada(bool cancelada)
{
    if (!emEdicao())
        platform::logFailure(notas().edit(), u"lançamento: editar para cancelar a nota");
    definir(cp::NFCanc, cancelada ? QStringLiteral("S") : QStringLiteral("N"));
    if (cancelada)
        definir(cp::Observacoes, QStringLiteral("CANCELADA"));
}

// Touches only the null fields; a typed value, even zero, is kept. It opens the record for editing
// when needed, so Conferir, which calls it, also has this effect on a note under consultation.
void LancamentoLivro::ZeraCampos()
{
    if (!emEdicao())
        platform::logFailure(notas().edit(), u"lançamento: editar para zerar os valores");
    for (const QString *c = camposValores(); !c->isEmpty(); ++c)
        if (notas().field(*c).isNull())
            notas().field(*c).setAsFloat(0);
}

// Gathers the values from the record and checks the ICMS and the IPI separately, so the window can
// treat each difference on its own. A company that does not pay IPI passes that check whatever the
// values.
ConferenciaGravacao LancamentoLivro::Conferir()
{
    ZeraCampos();
    ValoresNota v;
    v.valorContabil = valor(cp::Valor_Contabil);
    v.baseIcms = valor(cp::Base_de_Calculo_do_ICMS);
    v.isentoIcms = valor(cp::Isento_de_ICMS);
    v.outrasIcms = valor(cp::Outras_ICMS);
    v.baseIpi = valor(cp::Base_de_Calculo_do_IPI);
    v.ipi = valor(cp::IPI);
    v.isentoIpi = valor(cp::Isento_de_IPI);
    v.outrasIpi = valor(cp::Outras_IPI);
    v.icmsSt = valor(cp::IMPFONTE);
    v.ipiNaoAproveitavel = valor(cp::IPI_nao_aproveitavel);
    ConferenciaGravacao c;
    c.icmsConfere = IcmsConfere(v);
    c.ipiConfere = !contribuinteIpi() || IpiConfere(v);
    return c;
}

// Copies the current record into the book's memory, so it must run while the cursor is still on
// the saved note. Without fixar the memory is emptied and the next note starts from the
// preferences.
void LancamentoLivro::GuardarMemoria(bool fixar)
{
    MemoriaUltimaNF &m = MemoriaDoLivro(m_c.livro);
    if (!fixar) {
        m = {};
        return;
    }
    m.diaMes = texto(cp::Dia_Mes);
    m.especie = texto(cp::Especie);
    m.serie = texto(cp::Serie);
    m.nota = texto(cp::Nota);
    m.cfop = texto(cp::CFOP);
    m.codConta = texto(cp::CODCONTA);
    // O cancelamento é da nota gravada, nunca da seguinte: a observação que o marca
    // (o SINTEGRA lê "CANCE..." como nota cancelada) não fica na memória.
    const QString observacoes = texto(cp::Observacoes);
    const bool cancelada = texto(cp::NFCanc) == u"S" || observacoes.trimmed().left(5).toUpper() == u"CANCE";
    m.observacoes = cancelada ? QString() : observacoes;
    m.cgcCpf = texto(cp::CGCCPF);
    m.valorContabil = FormatarDuasCasas(valor(cp::Valor_Contabil));
    m.descricaoCfop = texto(cp::Descricao_CFOP);
    // Subseries and state are remembered only for the sales and the issue date only for the
    // purchases, although PreencherAoEntrar consults them for both books.
    if (m_c.livro == Livro::Saidas) {
        m.subSerie = texto(cp::SubSerie);
        m.uf = texto(cp::UF);
    } else {
        m.emissao = texto(cp::Emissao);
    }
}

platform::Result<Gravacao> LancamentoLivro::Gravar(bool fixar)
{
    Gravacao g;
    // O próximo número sai do número gravado, antes da gravação: uma nota de saída
    // cujo número (ou fim da faixa) não é numérico não se grava e fica como está.
    const std::optional<QString> proximo =
        m_c.livro == Livro::Saidas ? ProximoNumero(texto(cp::Nota), texto(cp::NotaA)) : std::nullopt;
    if (m_c.livro == Livro::Saidas && !proximo)
        return platform::makeError(mensagens::NotaNaoNumerica(texto(cp::NotaA).trimmed().isEmpty()
                                                                 ? texto(cp::Nota)
                                                                 : texto(cp::Nota) + u'/' + texto(cp::NotaA)));
    // A failed post returns here, before the memory is changed or a new record is started.
    if (auto s = notas().post(); !s)
        return s.error();
    // These two steps read the note just saved, so they come before the insertion, which moves the
    // cursor to an empty record.
    GuardarMemoria(fixar);
    platform::logFailure(AtualizarMesmaNota(), u"lançamento: linhas da mesma nota");
    // An error from this point on reaches the caller with the note already saved.
    if (auto s = notas().insert(); !s)
        return s.error();
    // Only the sales have a next number: 000045 is followed by 000046, and a note with a range
    // continues from its end.
    if (proximo)
        definir(cp::Nota, *proximo);
    return g;
}

// Compares the RCPE items of the current note with its values and returns a hint when they differ.
// Without the table or without an accounting value there is nothing to compare, and the result is
// also empty.
std::optional<QString> LancamentoLivro::ConferirRcpe()
{
    Dataset *r = m_c.rcpe;
    if (!r || !r->isActive() || notas().field(cp::Valor_Contabil).isNull())
        return std::nullopt;
    // A nota sendo digitada: os itens dela, não os da nota como estava ao começar.
    platform::logFailure(SeguirNotaNoRcpe(*r, notas()), u"lançamento: itens do RCPE da nota");
    Moeda total;
    if (r->first()) {
        while (!r->eof()) {
            // Each item counts net of its discount: 100 less 10 plus 50 with no discount gives
            // 140.
            total += r->field(cp::VlrContabil).asCurrency() - r->field(cp::VlrDesc).asCurrency();
            // Leaves the loop if the advance fails; otherwise eof might not arrive and the same
            // item would be added again.
            if (!r->next())
                break;
        }
    }
    return ConferirTotaisRcpe(total, valor(cp::Valor_Contabil), valor(cp::IMPFONTE), valor(cp::IPI_nao_aproveitavel));
}

// Starts from the note after the current one and stops on the first difference, with the cursor on
// it, so calling again continues from there. An empty result means the end was reached.
platform::Result<std::optional<QString>> LancamentoLivro::LocalizarDiferencaRcpe()
{
    Dataset &n = notas();
    while (!n.eof()) {
        if (auto s = n.next(); !s)
            return s.error();
        if (n.eof())
            break;
        if (auto dica = ConferirRcpe())
            return dica;
    }
    return std::optional<QString>();
}

platform::Result<QStringList> LancamentoLivro::ListarDiferencasRcpe()
{
    Dataset &n = notas();
    QStringList linhas;
    if (auto s = n.last(); !s)
        return s.error();
    if (auto s = n.first(); !s)
        return s.error();
    if (n.isEmpty())
        return linhas;
    const QString seguintes = m_c.livro == Livro::Saidas ? QStringLiteral("NF Saída: ") : QStringLiteral("NF Entrada: ");
    // Follows the position in the table, not the differences found: only the first note gets "NF:
    // ", even if it has no difference and the list begins with a later one.
    bool primeira = true;
    while (!n.eof()) {
        if (auto dica = ConferirRcpe())
            linhas << (primeira ? QStringLiteral("NF: ") : seguintes) + texto(cp::Nota) + QStringLiteral(" - ") + *dica;
        primeira = false;
        if (auto s = n.next(); !s)
            return s.error();
    }
    return linhas;
}

// Builds the caption of the previous entry and filters the auxiliary table to the lines of the
// current note. SomarMesmaNota and NumerarSequencia work on the result, so they reflect the note
// as it was at the last call.
platform::Status LancamentoLivro::AtualizarMesmaNota()
{
    Dataset *a = m_c.mesmaNota;
    if (!a || !a->isActive())
        return {};
    {
        const QString nota = texto(cp::Nota), notaA = texto(cp::NotaA);
        const QDate data = notas().field(cp::Data).asDate();
        m_legenda = QStringLiteral(" * Icms - Lançto. anterior: N.F. Nº ") + nota;
        if (m_c.livro == Livro::Saidas && !notaA.isEmpty())
            m_legenda += u'/' + notaA;
        m_legenda += QStringLiteral(" Data: ") + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                     + u' ';
    }
    // The filter is turned off while its options and text are changed and turned on again only at
    // the end, so no half-made condition is applied.
    if (auto s = a->setFiltered(false); !s)
        return s;
    const QString exercicio = m_c.exercicio ? m_c.exercicio() : QString();
    const QDate data = QDate::fromString(texto(cp::Dia_Mes) + u'/' + exercicio, QStringLiteral("dd/MM/yyyy"));
    QString filtro;
    if (!data.isValid()) {
        // Without a valid date there is no note to compare, and the condition looks for a number
        // that a normal note does not have.
        filtro = QLatin1Char('[') + cp::Nota + QStringLiteral("]='?'");
    } else {
        const auto termo = [this](const QString &campo) -> QString {
            return QStringLiteral(" and [") + campo + QStringLiteral("]=") + LiteralFiltro(texto(campo));
        };
        filtro = QLatin1Char('[') + cp::Data + QStringLiteral("]=") + LiteralFiltro(data.toString(QStringLiteral("dd/MM/yyyy")));
        // A sale is identified by its number and range; a purchase needs the supplier's CNPJ too,
        // because different suppliers can use the same number. Date, kind and series complete
        // both.
        if (m_c.livro == Livro::Saidas)
            filtro += termo(cp::Nota) + termo(cp::NotaA);
        else
            filtro += termo(cp::CGCCPF) + termo(cp::Nota);
        filtro += termo(cp::Especie) + termo(cp::Serie);
    }
    // Os valores digitados são sempre texto: um "*" no fim não vira prefixo.
    platform::db::FilterOptions opcoes;
    opcoes.noPartialCompare = true;
    if (auto s = a->setFilterOptions(opcoes); !s)
        return s;
    if (auto s = a->setFilter(filtro); !s)
        return s;
    return a->setFiltered(true);
}

// Adds up the rows left by the filter of AtualizarMesmaNota and counts them. It leaves the cursor
// of the auxiliary table where the loop stopped.
SomasMesmaNota LancamentoLivro::SomarMesmaNota()
{
    SomasMesmaNota s;
    Dataset *a = m_c.mesmaNota;
    if (!a || !a->isActive() || !a->first())
        return s;
    while (!a->eof()) {
        s.valorContabil += a->field(cp::Valor_Contabil).asCurrency();
        s.base += a->field(cp::Base_de_Calculo_do_ICMS).asCurrency();
        s.isentas += a->field(cp::Isento_de_ICMS).asCurrency();
        s.outras += a->field(cp::Outras_ICMS).asCurrency();
        ++s.linhas;
        if (!a->next())
            break;
    }
    return s;
}

// While it exists, each successful post of the notes also stores the memory, including posts not
// made through Gravar. The entry object is captured by reference and must outlive this one.
MemoriaAoGravar::MemoriaAoGravar(LancamentoLivro &lancamento, std::function<bool()> fixar)
    : m_notas(*lancamento.conjuntos().notas), m_anterior(m_notas.events().afterPost)
{
    m_notas.events().afterPost = [anterior = m_anterior, &lancamento, fixar = std::move(fixar)](Dataset &d) -> platform::Status {
        // The handler that was there runs first, and its failure is returned without touching the
        // memory.
        if (anterior)
            if (platform::Status s = anterior(d); !s)
                return s;
        // fixar is called at each post, so it gives the choice in force at that moment and not the
        // one at construction.
        lancamento.GuardarMemoria(fixar());
        return {};
    };
}

// Puts back the handler found at construction; objects of this type over the same dataset must
// therefore be destroyed in the reverse order of their creation.
MemoriaAoGravar::~MemoriaAoGravar() { m_notas.events().afterPost = m_anterior; }

} // namespace fiscal::escrita
