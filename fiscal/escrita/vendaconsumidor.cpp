#include "fiscal/escrita/vendaconsumidor.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/errors/logfailure.h"

#include <QDate>

namespace fiscal::escrita {

namespace cp = fiscal::campos;

namespace {

const QString &secaoConsumidor()
{
    static const QString secao = QStringLiteral("NFConsumidor");
    return secao;
}

} // namespace

DadosMantidosConsumidor LerDadosConsumidor(const LerConfiguracao &ler, const QString &ufEmpresa)
{
    const auto valor = [&ler](const char *chave, const QString &padrao) {
        const QString v = ler ? ler(secaoConsumidor(), QString::fromLatin1(chave)) : QString();
        return v.isEmpty() ? padrao : v;
    };
    DadosMantidosConsumidor d;
    d.diaMes = valor("DiaMes", {});
    d.especie = valor("Especie", QStringLiteral("NFC"));
    d.serie = valor("Serie", QStringLiteral("02"));
    d.uf = valor("UF", ufEmpresa);
    d.cfop = valor("CFOP", QStringLiteral("5102"));
    d.codConta = valor("CodConta", {});
    d.cnpj = valor("Cnpj", {});
    d.vendaVista = valor("VendaVista", QStringLiteral("S")) == u"S";
    d.repete = valor("RepeteDadosUltimaNF", QStringLiteral("S")) == u"S";
    return d;
}

void GravarDadosConsumidor(const GravarConfiguracao &gravar, const DadosMantidosConsumidor &d)
{
    if (!gravar)
        return;
    const auto g = [&gravar](const char *chave, const QString &v) { gravar(secaoConsumidor(), QString::fromLatin1(chave), v); };
    g("DiaMes", d.diaMes);
    g("Especie", d.especie);
    g("Serie", d.serie);
    g("UF", d.uf);
    g("CFOP", d.cfop);
    g("CodConta", d.codConta);
    g("Cnpj", d.cnpj);
    g("VendaVista", d.vendaVista ? QStringLiteral("S") : QStringLiteral("N"));
    g("RepeteDadosUltimaNF", d.repete ? QStringLiteral("S") : QStringLiteral("N"));
}

std::optional<QString> ProximoNumeroConsumidor(const QString &nota, const QString &notaA)
{
    auto proximo = ProximoNumero(nota, notaA);
    if (!proximo)
        return std::nullopt;
    const QString base = notaA.isEmpty() ? nota : notaA;
    if (proximo->size() < base.size())
        proximo->prepend(QString(base.size() - proximo->size(), u'0'));
    return CompletarNota(*proximo);
}

VendaConsumidor::VendaConsumidor(ConjuntosLancamento conjuntos, DadosMantidosConsumidor mantidos)
    : m_lancamento([&] {
          conjuntos.livro = Livro::Saidas;
          return std::move(conjuntos);
      }()),
      m_mantidos(std::move(mantidos))
{
}

bool VendaConsumidor::PreencherAoEntrar(const QString &campo)
{
    platform::db::Dataset &n = *m_lancamento.conjuntos().notas;
    if (n.state() != platform::db::DatasetState::Insert)
        return false;
    const auto seVazio = [&](const QString &valor) {
        if (!n.field(campo).asString().isEmpty() || valor.isEmpty())
            return false;
        n.field(campo).setAsString(valor);
        return true;
    };
    const auto sobrepor = [&](const QString &valor) {
        if (valor.isEmpty() || n.field(campo).asString() == valor)
            return false;
        n.field(campo).setAsString(valor);
        return true;
    };
    const auto preferencia = [this](const QString &c) {
        platform::db::Dataset *p = m_lancamento.conjuntos().preferencias;
        return p && p->isActive() ? p->field(c).asString() : QString();
    };
    const DadosMantidosConsumidor &m = m_mantidos;
    if (campo == cp::Especie)
        return m.especie.isEmpty() ? seVazio(preferencia(cp::Especie_Saidas)) : seVazio(m.especie);
    if (campo == cp::Serie)
        return m.serie.isEmpty() ? seVazio(preferencia(cp::Serie_Saidas)) : sobrepor(m.serie);
    if (campo == cp::UF)
        return seVazio(m.uf);
    if (campo == cp::CODCONTA)
        return m.repete && seVazio(m.codConta);
    if (campo == cp::CFOP)
        return m.repete && sobrepor(m.cfop);
    if (campo == cp::CGCCPF)
        return m.repete && seVazio(m.cnpj);
    return false;
}

Checagem VendaConsumidor::SairDiaMes()
{
    Checagem c = m_lancamento.SairDiaMes();
    platform::db::Dataset &n = *m_lancamento.conjuntos().notas;
    if (c.aceita() && n.isEditing())
        n.field(cp::Emissao).setAsString(n.field(cp::Dia_Mes).asString());
    return c;
}

bool VendaConsumidor::valorVazio() const
{
    const platform::db::Field &f = m_lancamento.conjuntos().notas->field(cp::Valor_Contabil);
    return f.isNull() || f.asCurrency() == platform::text::Currency();
}

platform::Result<Gravacao> VendaConsumidor::Gravar()
{
    platform::db::Dataset &n = *m_lancamento.conjuntos().notas;
    Gravacao g;
    const auto proximo = ProximoNumeroConsumidor(n.field(cp::Nota).asString(), n.field(cp::NotaA).asString());
    g.semProximoNumero = !proximo;
    m_lancamento.ZeraCampos();
    const platform::text::Currency valor = n.field(cp::Valor_Contabil).asCurrency();
    const bool isentas = m_lancamento.colunaIsentas();
    if (m_lancamento.contribuinteIpi())
        n.field(isentas ? cp::Isento_de_IPI : cp::Outras_IPI).setAsCurrency(valor);
    n.field(isentas ? cp::Isento_de_ICMS : cp::Outras_ICMS).setAsCurrency(valor);
    if (auto s = n.post(); !s)
        return s.error();
    DadosMantidosConsumidor &m = m_mantidos;
    m.diaMes = n.field(cp::Dia_Mes).asString();
    m.especie = n.field(cp::Especie).asString();
    m.serie = n.field(cp::Serie).asString();
    m.uf = n.field(cp::UF).asString();
    m.cfop = n.field(cp::CFOP).asString();
    m.codConta = n.field(cp::CODCONTA).asString();
    m.cnpj = n.field(cp::CGCCPF).asString();
    m.vendaVista = n.field(cp::Jub).asString() == u"02";
    if (auto s = n.append(); !s)
        return s.error();
    if (proximo)
        n.field(cp::Nota).setAsString(*proximo);
    n.field(cp::Dia_Mes).setAsString(m.diaMes);
    n.field(cp::Especie).setAsString(m.especie);
    n.field(cp::Serie).setAsString(m.serie);
    n.field(cp::UF).setAsString(m.uf);
    if (m.repete) {
        n.field(cp::CFOP).setAsString(m.cfop);
        n.field(cp::CODCONTA).setAsString(m.codConta);
        n.field(cp::CGCCPF).setAsString(m.cnpj);
    }
    n.field(cp::Jub).setAsString(m.vendaVista ? QStringLiteral("02") : QStringLiteral("Fal"));
    return g;
}

} // namespace fiscal::escrita
