/*
 * Fills in the extra data of the current note: pickup and delivery places, carrier, and the note
 * that covers the transport. When a CNPJ field is left, its text is put in the register's form
 * where that applies and looked up among the participants; a hit copies the registered data into
 * the note, a miss returns a question for the screen to ask. The class holds the shared datasets
 * and works on whichever note row is current, putting it in edit mode when it has to write. A
 * separate function ties the complement datasets to that note and is meant to run before the
 * screen opens.
 */
#include "fiscal/escrita/outrasinformacoes.h"

#include "fiscal/regras/regrascomplementos.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"

namespace fiscal::escrita {

platform::Status SeguirNotaNosComplementos(const ConjuntosLancamento &c)
{
    if (!c.notas || !c.notas->isActive())
        return {};
    // Setting the same master source again, with its field pairs, makes each complement follow the
    // note as it now stands. Datasets that are absent, closed or tied to another master are passed
    // over.
    for (platform::db::Dataset *d : {c.nfRf, c.pcRf, c.doRf, c.cfRf, c.nfTb, c.ccRc, c.ccAc, c.ccAr, c.opIm}) {
        // The Browse test leaves alone a complement with an insertion or edit under way, since
        // changing its master would move it off that row.
        if (!d || d->masterSource() != c.notas || !d->isActive() || d->state() != platform::db::DatasetState::Browse)
            continue;
        if (platform::Status s = d->setMasterSource(c.notas, regras::CamposMestreComplemento(),
                                                    regras::CamposDetalheComplemento());
            !s)
            return s;
    }
    return {};
}


namespace cp = fiscal::campos;

OutrasInformacoes::OutrasInformacoes(ConjuntosLancamento conjuntos) : m_c(std::move(conjuntos)) {}

// Returns the text to search for and, when it changed, writes it back to the note. Formatting
// happens only for the sales book, while the note is being edited, and when there is no dot yet:
// "12345678000199" becomes "12.345.678/0001-99". In any other case the field stays as typed.
QString OutrasInformacoes::formatar(const QString &campo)
{
    platform::db::Dataset &n = *m_c.notas;
    const QString texto = n.field(campo).asString();
    // Nas entradas o CNPJ é procurado como foi digitado.
    if (m_c.livro != Livro::Saidas || !n.isEditing() || texto.contains(u'.'))
        return texto;
    const QString formatado = FormatarCnpjCpf(texto);
    if (formatado != texto)
        n.field(campo).setAsString(formatado);
    return formatado;
}

// On success the register's cursor stays on the participant found, and the callers read its fields
// right afterwards. A closed register, an empty text and a failed search all answer false.
bool OutrasInformacoes::localizar(const QString &cnpj)
{
    platform::db::Dataset *f = m_c.fornecedores;
    if (!f || !f->isActive() || cnpj.isEmpty())
        return false;
    const auto achou = f->locate(cp::CGC, {cnpj});
    return achou && *achou;
}

// The message names the current note's number, so it must be built while the cursor is still on
// that note.
QString OutrasInformacoes::pergunta(const QString &cnpj) const
{
    const QString livro = m_c.livro == Livro::Saidas ? QStringLiteral("Tabela: Livro Saídas.")
                                                     : QStringLiteral("Tabela: Livro Entradas.");
    // Nas entradas o participante procurado é o fornecedor.
    const QString quem = m_c.livro == Livro::Saidas ? QStringLiteral("Cliente/Fornecedor") : QStringLiteral("Fornecedor");
    return livro + QStringLiteral("\r\r") + quem + QStringLiteral(" não cadastrado. \rCNPJ: ") + cnpj + QStringLiteral("\rNF: ")
           + m_c.notas->field(cp::Nota).asString() + QStringLiteral("\rDeseja cadastrá-lo agora ?");
}

// Tries the outcomes in order: delivery in the purchases book is accepted untouched, the company's
// own CNPJ is filled from the company's data, an empty field is accepted, and anything else is
// looked up. The result has achado set when there is nothing to ask; otherwise pergunta carries
// the offer to register the participant.
SaidaParticipante OutrasInformacoes::SairLocal(LocalArmazenagem local)
{
    const bool saida = local == LocalArmazenagem::Saida;
    const QString campoCnpj = saida ? cp::Saida_Cnpj : cp::Entrega_Cnpj;
    const QString campoIe = saida ? cp::Saida_IE : cp::Entrega_IE;
    const QString campoUf = saida ? cp::Saida_UF : cp::Entrega_UF;
    const QString campoMun = saida ? cp::Cod_Mun_Col : cp::Cod_Mun_Entg;
    platform::db::Dataset &n = *m_c.notas;
    SaidaParticipante r;
    const bool entradas = m_c.livro == Livro::Entradas;
    if (entradas && !saida) {
        // Nas entradas o local de entrega é o da própria empresa, digitado como está.
        r.achado = true;
        return r;
    }
    platform::db::Dataset *e = m_c.empresas;
    // The comparison uses the text exactly as the field holds it, before formatar runs. The empty
    // test keeps a blank field from matching a company whose own CNPJ is blank.
    if (!entradas && e && e->isActive() && !n.field(campoCnpj).asString().isEmpty()
        && n.field(campoCnpj).asString() == e->field(cp::CGC_MF).asString()) {
        if (!n.isEditing())
            platform::logFailure(n.edit(), u"outras informações: editar o local");
        n.field(campoIe).setAsString(e->field(cp::Inscricao_Estadual).asString());
        n.field(campoUf).setAsString(e->field(cp::UF).asString());
        // The municipality is cleared so that the code of a previously chosen place does not
        // remain beside the company's registration.
        n.field(campoMun).setAsString(QString());
        r.achado = true;
        return r;
    }
    r.texto = formatar(campoCnpj);
    if (r.texto.isEmpty()) {
        r.achado = true;
        return r;
    }
    if (localizar(r.texto)) {
        platform::db::Dataset &f = *m_c.fornecedores;
        if (!n.isEditing())
            platform::logFailure(n.edit(), u"outras informações: editar o local");
        // The register's own spelling of the CNPJ replaces the typed one, so the note and the
        // register hold the same text.
        n.field(campoCnpj).setAsString(f.field(cp::CGC).asString());
        n.field(campoIe).setAsString(f.field(cp::Inscricao_Estadual).asString());
        n.field(campoUf).setAsString(f.field(cp::Estado).asString());
        // Nas entradas o município do local fica o escolhido pelo F2.
        if (!entradas)
            n.field(campoMun).setAsString(f.field(cp::Cod_Mun).asString());
        r.achado = true;
        return r;
    }
    r.pergunta = pergunta(r.texto);
    return r;
}

// Copies the participant's CNPJ, registration and UF, and only into an empty delivery CNPJ, so a
// place already chosen is never overwritten. The municipality is not touched.
bool OutrasInformacoes::EntrarEntrega()
{
    platform::db::Dataset &n = *m_c.notas;
    // Nas entradas quem recebe é a própria empresa, não o participante da nota.
    if (m_c.livro == Livro::Entradas || !n.field(cp::Entrega_Cnpj).asString().isEmpty())
        return false;
    if (!n.isEditing())
        platform::logFailure(n.edit(), u"outras informações: editar a entrega");
    n.field(cp::Entrega_Cnpj).setAsString(n.field(cp::CGCCPF).asString());
    n.field(cp::Entrega_IE).setAsString(n.field(cp::Inscricao_Estadual).asString());
    n.field(cp::Entrega_UF).setAsString(n.field(cp::UF).asString());
    return true;
}

// Follows the same path as the local of storage, but without the shortcut for the company's own
// CNPJ and without a municipality to fill.
SaidaParticipante OutrasInformacoes::SairTransportadora()
{
    platform::db::Dataset &n = *m_c.notas;
    SaidaParticipante r;
    r.texto = formatar(cp::Transp_CnpjCpf);
    if (r.texto.isEmpty()) {
        r.achado = true;
        return r;
    }
    if (localizar(r.texto)) {
        platform::db::Dataset &f = *m_c.fornecedores;
        if (!n.isEditing())
            platform::logFailure(n.edit(), u"outras informações: editar a transportadora");
        n.field(cp::Transp_CnpjCpf).setAsString(f.field(cp::CGC).asString());
        n.field(cp::Transp_IE).setAsString(f.field(cp::Inscricao_Estadual).asString());
        n.field(cp::Transp_UF).setAsString(f.field(cp::Estado).asString());
        r.achado = true;
        return r;
    }
    r.pergunta = pergunta(r.texto);
    return r;
}

// Outside edit mode, or without the models table, the result is empty and nothing is checked, so
// merely passing through the field neither complains nor writes.
Checagem OutrasInformacoes::SairEspecieAcobertada()
{
    platform::db::Dataset &n = *m_c.notas;
    Checagem c;
    if (!n.isEditing() || !m_c.modelos)
        return c;
    const QVariant modelo =
        m_c.modelos->lookup(cp::Especie_SemAcento, {n.field(cp::NFAcbt_Especie).asString()}, cp::Modelo);
    // An invalid QVariant is how the lookup reports that no model has this species; recusa keeps
    // the user in the field.
    if (!modelo.isValid()) {
        c.mensagens << mensagens::EspecieNaoCadastrada();
        c.recusa = true;
        return c;
    }
    const QString m = modelo.toString();
    // The series receives the model itself, such as "08", except that "02" is written as "D-1".
    n.field(cp::NFAcbt_Serie).setAsString(m == u"02" ? QStringLiteral("D-1") : m);
    return c;
}

// Writes the chosen pair without the "02" to "D-1" exchange that SairEspecieAcobertada makes.
void OutrasInformacoes::EscolherModeloAcobertada(const QString &especie, const QString &modelo)
{
    platform::db::Dataset &n = *m_c.notas;
    if (!n.isEditing())
        platform::logFailure(n.edit(), u"nota que acoberta: editar para o modelo");
    n.field(cp::NFAcbt_Especie).setAsString(especie);
    n.field(cp::NFAcbt_Serie).setAsString(modelo);
}

void OutrasInformacoes::SairNotaAcobertada()
{
    platform::db::Dataset &n = *m_c.notas;
    if (!n.isEditing())
        return;
    const QString atual = n.field(cp::NFAcbt_Nota).asString();
    const QString completa = CompletarNota(atual);
    // Written only when it differs, so leaving a field that is already complete does not mark the
    // note as changed.
    if (completa != atual)
        n.field(cp::NFAcbt_Nota).setAsString(completa);
}

// Formats in both books and enters edit mode by itself if needed, whereas formatar requires the
// sales book and an edit already open. A hit also brings the participant's name, which the other
// lookups do not copy.
SaidaParticipante OutrasInformacoes::SairCnpjAcobertada()
{
    platform::db::Dataset &n = *m_c.notas;
    SaidaParticipante r;
    const QString digitado = n.field(cp::NFAcbt_Cnpj).asString();
    if (digitado.isEmpty()) {
        r.achado = true;
        return r;
    }
    r.texto = FormatarCnpjCpf(digitado);
    if (r.texto != digitado) {
        if (!n.isEditing())
            platform::logFailure(n.edit(), u"nota que acoberta: editar o CNPJ");
        n.field(cp::NFAcbt_Cnpj).setAsString(r.texto);
    }
    if (localizar(r.texto)) {
        platform::db::Dataset &f = *m_c.fornecedores;
        if (!n.isEditing())
            platform::logFailure(n.edit(), u"nota que acoberta: editar o participante");
        n.field(cp::NFAcbt_Cnpj).setAsString(f.field(cp::CGC).asString());
        n.field(cp::NFAcbt_RazaoSocial).setAsString(f.field(cp::Razao_Social).asString());
        n.field(cp::NFAcbt_IE).setAsString(f.field(cp::Inscricao_Estadual).asString());
        n.field(cp::NFAcbt_UF).setAsString(f.field(cp::Estado).asString());
        r.achado = true;
        return r;
    }
    r.pergunta = QStringLiteral("Remetente/Destinatário* não cadastrado. \rDeseja cadastrá-lo agora ?");
    return r;
}

} // namespace fiscal::escrita
