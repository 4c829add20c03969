// Leitura e gravação das doze linhas de uma tabela mensal de controle.
#include "fiscal/apuracao/mesescontrole.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

namespace fiscal::apuracao {

using platform::Result;
using platform::Status;

namespace {

// O número do mês ("01".."12") da linha atual, ou 0.
int mesDaLinha(platform::db::Table &tabela)
{
    const QString texto = tabela.field(fiscal::campos::Mes).asString().trimmed();
    bool ok = false;
    const int mes = texto.size() == 2 ? texto.toInt(&ok) : 0;
    return ok && mes >= 1 && mes <= 12 ? mes : 0;
}

platform::Error erroTabela(platform::db::Table &tabela)
{
    return tabela.lastError();
}

} // namespace

QString TextoMes(int mes)
{
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

Result<MesesControle> MesesControle::Ler(platform::db::Table &tabela, const QStringList &campos)
{
    MesesControle m;
    m.m_campos = campos;
    std::vector<platform::db::Field *> fs;
    for (const QString &c : campos) {
        platform::db::Field *f = tabela.findField(c);
        if (!f)
            return platform::makeError(QStringLiteral("A tabela não tem o campo ") + c + u'.', tabela.tableName());
        fs.push_back(f);
    }
    if (Status s = tabela.first(); !s)
        return s.error();
    std::array<bool, 12> visto{};
    int linhas = 0;
    while (!tabela.eof()) {
        const int mes = mesDaLinha(tabela);
        ++linhas;
        if (mes == 0 || visto[size_t(mes - 1)])
            break;
        visto[size_t(mes - 1)] = true;
        const size_t i = size_t(mes - 1);
        m.m_linhas[i] = tabela.bookmark();
        for (platform::db::Field *f : fs) {
            m.m_vazios[i].push_back(f->isNull());
            m.m_valores[i].push_back(f->isNull() ? Currency() : f->asCurrency());
            m.m_mudados[i].push_back(false);
        }
        if (Status s = tabela.next(); !s)
            return s.error();
    }
    bool completa = tabela.eof() && linhas == 12;
    for (bool v : visto)
        completa = completa && v;
    // Sem linha nenhuma a tabela só ainda não foi preenchida: é a totalização do mês
    // que cria os doze meses.
    if (linhas == 0)
        return platform::makeError(
            QStringLiteral("Os meses desta tabela ainda não foram criados. Rode \"Totalização das Notas Fiscais: "
                           "apurar impostos\" (menu Controle de Tributos) para esta empresa."),
            tabela.tableName());
    if (!completa)
        return platform::makeError(
            QStringLiteral("A tabela não tem exatamente uma linha para cada mês, de 01 a 12 (há mês "
                           "repetido, faltando ou inválido). Nada foi gravado nela."),
            tabela.tableName());
    return m;
}

int MesesControle::indice(const QString &campo) const
{
    return int(m_campos.indexOf(campo));
}

Currency MesesControle::valor(int mes, const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? Currency() : m_valores[size_t(mes - 1)][size_t(i)];
}

bool MesesControle::vazio(int mes, const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 || m_vazios[size_t(mes - 1)][size_t(i)];
}

void MesesControle::definir(int mes, const QString &campo, Currency valor)
{
    const int i = indice(campo);
    if (i < 0)
        return;
    m_valores[size_t(mes - 1)][size_t(i)] = valor.roundedHalfEven(2);
    m_mudados[size_t(mes - 1)][size_t(i)] = true;
}

Status MesesControle::Gravar(platform::db::Table &tabela) const
{
    platform::db::Transaction transacao(tabela);
    if (!transacao.status())
        return transacao.status();
    for (size_t i = 0; i < 12; ++i) {
        bool algum = false;
        for (bool b : m_mudados[i])
            algum = algum || b;
        if (!algum)
            continue;
        if (Status s = tabela.gotoBookmark(m_linhas[i]); !s)
            return s;
        if (!tabela.isEditing())
            if (Status s = tabela.edit(); !s)
                return s;
        for (int c = 0; c < m_campos.size(); ++c) {
            if (!m_mudados[i][size_t(c)])
                continue;
            if (!tabela.field(m_campos[c]).setAsCurrency(m_valores[i][size_t(c)])) {
                const platform::Error e = erroTabela(tabela);
                platform::logFailure(tabela.cancel(), u"cancelar a edição do mês");
                return e;
            }
        }
        if (Status s = tabela.post(); !s) {
            platform::logFailure(tabela.cancel(), u"cancelar a edição do mês");
            return s;
        }
    }
    if (Status s = transacao.commit(); !s)
        return s;
    return tabela.first();
}

namespace {

Status irParaMes(platform::db::Table &tabela, int mes)
{
    auto achou = tabela.locate(fiscal::campos::Mes, {TextoMes(mes)});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("A tabela não tem a linha do mês ") + TextoMes(mes) + u'.',
                                   tabela.tableName());
    return {};
}

} // namespace

Status GravarMes(platform::db::Table &tabela, int mes, const std::vector<std::pair<QString, Currency>> &valores)
{
    if (Status s = irParaMes(tabela, mes); !s)
        return s;
    if (!tabela.isEditing())
        if (Status s = tabela.edit(); !s)
            return s;
    for (const auto &[campo, valor] : valores)
        if (!tabela.field(campo).setAsCurrency(valor.roundedHalfEven(2))) {
            const platform::Error e = tabela.lastError();
            platform::logFailure(tabela.cancel(), u"cancelar a edição do mês");
            return e;
        }
    if (Status s = tabela.post(); !s) {
        platform::logFailure(tabela.cancel(), u"cancelar a edição do mês");
        return s;
    }
    return {};
}

Result<Currency> LerMes(platform::db::Table &tabela, int mes, const QString &campo)
{
    if (Status s = irParaMes(tabela, mes); !s)
        return s.error();
    return tabela.field(campo).asCurrency();
}

} // namespace fiscal::apuracao
