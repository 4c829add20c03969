// Regras de gravação dos complementos de documentos, dos equipamentos e do LMC.
#include "fiscal/regras/regrascomplementos.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/logfailure.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace fiscal::regras {

QString CamposMestreComplemento() { return QStringLiteral("ID;Data;Espécie;Série;Nota;NotaA;CGCCPF"); }
QString CamposDetalheComplemento() { return QStringLiteral("ID;Data;Espécie;Série;Nota;NotaA;CNPJ"); }

namespace {

// O documento do livro ainda não gravado: o ID só vem na primeira gravação.
bool documentoNovo(const Conjunto *livro)
{
    if (!livro || livro->state() != platform::db::DatasetState::Insert)
        return false;
    const platform::db::Field *id = livro->findField(fiscal::campos::ID);
    return id && id->isNull();
}

} // namespace

Status ComplementoLivroAposInserir(Conjunto &c, const QString &tipoNF)
{
    Conjunto *livro = c.masterSource();
    if (!livro)
        return platform::Status(platform::db::dbError(platform::db::DbErrorCode::InvalidState,
                                                      QStringLiteral("Complemento sem o documento do livro."), c.name()));
    for (const char *campo : {fiscal::campos::ID, fiscal::campos::Data, fiscal::campos::Especie, fiscal::campos::Serie, fiscal::campos::Nota, fiscal::campos::NotaA})
        c.field(QString::fromUtf8(campo)).setValue(livro->field(QString::fromUtf8(campo)).value());
    Gravar(c, fiscal::campos::CNPJ, Texto(*livro, fiscal::campos::CGCCPF));
    Gravar(c, fiscal::campos::TipoNF, tipoNF);
    return {};
}

Status ComplementoEstoqueAposInserir(Conjunto &c)
{
    Conjunto *rcpe = c.masterSource();
    if (!rcpe)
        return platform::Status(platform::db::dbError(platform::db::DbErrorCode::InvalidState,
                                                      QStringLiteral("Complemento sem o documento do estoque."), c.name()));
    for (const char *campo : {fiscal::campos::ID, fiscal::campos::Data, fiscal::campos::Nota, fiscal::campos::NotaA, fiscal::campos::CNPJ})
        c.field(QString::fromUtf8(campo)).setValue(rcpe->field(QString::fromUtf8(campo)).value());
    Gravar(c, fiscal::campos::Especie, Texto(*rcpe, fiscal::campos::Especie_SemAcento));
    Gravar(c, fiscal::campos::Serie, Texto(*rcpe, fiscal::campos::Serie_SemAcento));
    return {};
}

Status ComplementoLivroAntesGravar(Conjunto &c, const AmbienteRegras &ambiente)
{
    ZerarCampos(c, ambiente.avisos);
    if (documentoNovo(c.masterSource()))
        c.field(fiscal::campos::ID).clear();
    return {};
}

ComplementosDeNotaNova::ComplementosDeNotaNova() = default;
ComplementosDeNotaNova::~ComplementosDeNotaNova() = default;

Status ComplementosDeNotaNova::Preparar(Conjunto &livro)
{
    Desfazer(livro);
    std::vector<platform::db::Table *> arquivos;
    for (const Linha &l : m_linhas)
        if (l.complemento->masterSource() == &livro && l.complemento->isActive())
            if (auto *t = dynamic_cast<platform::db::Table *>(l.complemento))
                arquivos.push_back(t);
    auto *doLivro = dynamic_cast<platform::db::Table *>(&livro);
    if (arquivos.empty() || !doLivro)
        return {};
    auto gravacao = std::make_unique<platform::db::TransactionGroup>();
    if (Status s = gravacao->add(doLivro->connection()); !s)
        return s;
    for (platform::db::Table *t : arquivos)
        if (Status s = gravacao->add(t->connection()); !s)
            return s;
    m_gravacoes[&livro] = std::move(gravacao);
    return {};
}

void ComplementosDeNotaNova::Desfazer(Conjunto &livro)
{
    const auto g = m_gravacoes.find(&livro);
    if (g == m_gravacoes.end())
        return;
    g->second->rollback();
    m_gravacoes.erase(g);
}

void ComplementosDeNotaNova::Anotar(Conjunto &c)
{
    if (!documentoNovo(c.masterSource()) || c.isEmpty() || !c.field(fiscal::campos::ID).isNull())
        return;
    const platform::db::Bookmark marca = c.bookmark();
    if (!marca.isValid())
        return;
    for (const Linha &l : m_linhas)
        if (l.complemento == &c && l.marca.rowId == marca.rowId)
            return;
    m_linhas.push_back({&c, marca});
}

Status ComplementosDeNotaNova::paraCada(Conjunto &livro, const std::function<Status(Conjunto &)> &acao)
{
    std::vector<Linha> doLivro, outras;
    for (const Linha &l : m_linhas)
        (l.complemento->masterSource() == &livro ? doLivro : outras).push_back(l);
    m_linhas = std::move(outras);
    Status resultado;
    std::vector<Conjunto *> feitos;
    for (const Linha &l : doLivro) {
        Conjunto &c = *l.complemento;
        if (std::find(feitos.begin(), feitos.end(), &c) != feitos.end() || !c.isActive())
            continue;
        feitos.push_back(&c);
        if (c.isEditing())
            if (Status s = c.post(); !s) {
                resultado = s;
                continue;
            }
        // Sem a ligação ao livro, as linhas da chave provisória ficam ao alcance.
        if (Status s = c.setMasterSource(nullptr, {}, {}); !s) {
            resultado = s;
            continue;
        }
        for (const Linha &m : doLivro) {
            if (m.complemento != &c || !c.gotoBookmark(m.marca))
                continue;  // apagada enquanto a nota era digitada
            if (Status s = acao(c); !s && resultado)
                resultado = s;
        }
        if (Status s = c.setMasterSource(&livro, CamposMestreComplemento(), CamposDetalheComplemento()); !s && resultado)
            resultado = s;
    }
    return resultado;
}

Status ComplementosDeNotaNova::Religar(Conjunto &livro)
{
    Status religou = paraCada(livro, [&livro](Conjunto &c) -> Status {
        if (Status s = c.edit(); !s)
            return s;
        for (const char *campo : {fiscal::campos::ID, fiscal::campos::Data, fiscal::campos::Especie,
                                  fiscal::campos::Serie, fiscal::campos::Nota, fiscal::campos::NotaA})
            c.field(QString::fromUtf8(campo)).setValue(livro.field(QString::fromUtf8(campo)).value());
        Gravar(c, fiscal::campos::CNPJ, Texto(livro, fiscal::campos::CGCCPF));
        if (Status s = c.post(); !s) {
            platform::logFailure(c.cancel(), u"complemento: cancelar a mudança de chave");
            return s;
        }
        return {};
    });
    const auto g = m_gravacoes.find(&livro);
    if (g == m_gravacoes.end())
        return religou;
    // O documento e as suas linhas se confirmam juntos; uma linha recusada desfaz tudo.
    std::unique_ptr<platform::db::TransactionGroup> gravacao = std::move(g->second);
    m_gravacoes.erase(g);
    if (!religou) {
        gravacao->rollback();
        return religou;
    }
    return gravacao->commit();
}

Status ComplementosDeNotaNova::Descartar(Conjunto &livro)
{
    Desfazer(livro);
    return paraCada(livro, [](Conjunto &c) { return c.deleteRecord(); });
}

Status UmaLinhaPorNota(Conjunto &c, const AmbienteRegras &ambiente)
{
    if (c.recordCount() >= 1)
        return RecusaInformacao(ambiente.avisos, QStringLiteral("Somente pode existir um 1 registro para cada NF do livro."));
    return {};
}

Status LMCDetalheAntesInserir(Conjunto &lmc1)
{
    if (!lmc1.isActive() || lmc1.isEmpty())
        return platform::Status(platform::db::abortError());
    return {};
}

Status LMC1AposInserir(Conjunto &lmc1, Conjunto &itens, const AmbienteRegras &ambiente)
{
    ZerarCampos(lmc1, ambiente.avisos);
    Gravar(lmc1, fiscal::campos::CodgItem, itens.isActive() ? Texto(itens, fiscal::campos::CodgItem) : QString());
    lmc1.field(fiscal::campos::DtFech).setAsDate(QDate::currentDate());
    return {};
}

Status LMCDetalheAposInserir(Conjunto &d, Conjunto &lmc1, const AmbienteRegras &ambiente)
{
    ZerarCampos(d, ambiente.avisos);
    d.field(fiscal::campos::ID_LMC1).setValue(lmc1.field(fiscal::campos::ID).value());
    d.field(fiscal::campos::CodgItem).setValue(lmc1.field(fiscal::campos::CodgItem).value());
    d.field(fiscal::campos::DtFech).setValue(lmc1.field(fiscal::campos::DtFech).value());
    return {};
}

Status LMC4AntesGravar(Conjunto &lmc4, const AmbienteRegras &ambiente)
{
    ZerarCampos(lmc4, ambiente.avisos);
    const double vendas = lmc4.field(fiscal::campos::Val_Fecha).asFloat() - lmc4.field(fiscal::campos::Val_Abert).asFloat()
        - lmc4.field(fiscal::campos::Vol_Aferi).asFloat();
    // Volumes em milésimos de litro, como o livro os mostra.
    lmc4.field(fiscal::campos::Vol_Vendas).setAsFloat(std::round(vendas * 1000.0) / 1000.0);
    return {};
}

Status GarantirFechamento(Conjunto &lmc5, const QVariant &tanque, const QVariant &dtFech)
{
    if (!lmc5.isActive())
        return {};
    if (lmc5.lookup(fiscal::campos::Tanque, {tanque}, fiscal::campos::Tanque).isValid())
        return {};
    if (Status s = lmc5.append(); !s)
        return s;
    if (dtFech.isValid())
        lmc5.field(fiscal::campos::DtFech).setValue(dtFech);
    lmc5.field(fiscal::campos::Tanque).setValue(tanque);
    return lmc5.post();
}

Status ApagarDetalhes(Conjunto &detalhe)
{
    if (!detalhe.isActive())
        return {};
    if (Status s = detalhe.first(); !s)
        return s;
    while (!detalhe.isEmpty())
        if (Status s = detalhe.deleteRecord(); !s)
            return s;
    return {};
}

} // namespace fiscal::regras
