// As preferências do programa fiscal: a tabela SETUP.DB e a configuração do usuário.
#include "fiscal/preferencias/preferencias.h"
#include "platform/errors/logfailure.h"

#include "platform/settings/folders.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFileInfo>

namespace fiscal::cadastros {

using platform::Status;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::settings::Paths;
using platform::settings::RegistryIni;

namespace {

// The reads and writes made directly in this file share this section name, so a value written by
// GravarPreferenciasUsuario is found again by LerPreferenciasUsuario.
const QString kSecao = QStringLiteral("Outros1");

QString texto(const char *utf8) { return QString::fromUtf8(utf8); }

// Only an exact capital "S" counts as on: an absent value defaults to "N", and "s" or "1" also
// read as off. Flags must therefore be written through sn, which produces just these two letters.
bool marcado(const RegistryIni &cfg, const char *nome)
{
    return cfg.readString(kSecao, texto(nome), QStringLiteral("N")) == QStringLiteral("S");
}

QString sn(bool marca) { return marca ? QStringLiteral("S") : QStringLiteral("N"); }

// Compares with '0' to '9' directly, so digits of other scripts are refused. Empty text is refused
// too, otherwise the loop would run zero times and accept it.
bool soAlgarismos(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

/// "X:" sozinho é a raiz da unidade.
QString comRaizDaUnidade(const QString &pasta)
{
    // Undoes for drive roots what SemBarraFinal does: "C:\" is stored as "C:", which on Windows
    // means the current folder of that drive, not its root. Longer text such as "C:\Imagens"
    // passes unchanged.
    if (pasta.size() == 2 && pasta.at(0).isLetter() && pasta.at(1) == u':')
        return pasta + u'\\';
    return pasta;
}

} // namespace

TabelaPreferencias::TabelaPreferencias(platform::db::Session &sessao) : m_tabela(&sessao)
{
    m_tabela.setName(QStringLiteral("Table1"));
    m_tabela.setDatabaseName(QStringLiteral("JubFisc2"));
    m_tabela.setTableName(QStringLiteral("SETUP.db"));
}

Status TabelaPreferencias::abrir()
{
    if (m_tabela.isActive())
        return {};
    return m_tabela.open();
}

// --- Redução da base de cálculo ------------------------------------------------------

ConferenciaReducao ConferirReducaoBC(const QString &t)
{
    if (t.isEmpty())
        return ConferenciaReducao::Vazia;
    // This test has to precede the ones below, because at(3) needs at least four characters to
    // exist.
    if (t.size() != 6)
        return ConferenciaReducao::Tamanho;
    // For "041,67" the slices are "041" and "67"; index 3 is left for the separator test. Text
    // wrong in both ways, such as "0a1.67", is reported as Caracteres.
    if (!soAlgarismos(QStringView(t).left(3)) || !soAlgarismos(QStringView(t).mid(4, 2)))
        return ConferenciaReducao::Caracteres;
    if (t.at(3) != u',')
        return ConferenciaReducao::Separador;
    return ConferenciaReducao::Valida;
}

QString MensagemReducaoBC(ConferenciaReducao resultado)
{
    switch (resultado) {
    case ConferenciaReducao::Tamanho:
        return QStringLiteral("Este campo deve ter 6 caracteres.\r      Exemplo:  041,67");
    case ConferenciaReducao::Caracteres:
        return QStringLiteral("Percentual com caracteres inválidos");
    case ConferenciaReducao::Separador:
        return QStringLiteral("O separador de casas decimais deve ser a vírgula.");
    case ConferenciaReducao::Valida:
    case ConferenciaReducao::Vazia:
        break;
    }
    return {};
}

QString CampoReducaoBC(int n) { return QStringLiteral("Redução BC ICMS ") + QString::number(n); }

// --- Preferências do usuário --------------------------------------------------------------

QString PastaRltrJpgPadrao() { return QStringLiteral("C:\\Vorn\\VornFTP\\Imagens"); }

AlteracaoSenhaEmail AlteracaoSenhaEmail::daCaixa(const QString &digitada, bool apagar)
{
    // Typed text wins over the erase mark: "abc" with apagar set gives Trocar. The text is not
    // trimmed, so a single space counts as a new password.
    if (!digitada.isEmpty())
        return {Acao::Trocar, digitada};
    return {apagar ? Acao::Apagar : Acao::Manter, {}};
}

PreferenciasUsuario LerPreferenciasUsuario(const RegistryIni &cfg)
{
    PreferenciasUsuario p;
    p.email = comum::LerContaEmail(cfg);
    // Must run between the read and the clear: it is the only trace of the password that leaves
    // this function, and after the clear it would always be false.
    p.senhaGravada = !p.email.senha.isEmpty();
    p.email.senha.clear();
    // These four reads replace what LerContaEmail returned for the same fields, so that absent
    // values show sample texts. The remaining account fields stay as it read them.
    p.email.nomeRemetente =
        cfg.readString(kSecao, u"CfgEmailNomeRmtt", QStringLiteral("Coloque aqui o nome Fantasia ou Razão Social"));
    p.email.remetente = cfg.readString(kSecao, u"CfgEmailEdrc", QStringLiteral("seuemail@seuprovedor.com.br"));
    p.email.servidor = cfg.readString(kSecao, u"CfgEmailSmtp", QStringLiteral("smtp.seuprovedor.com.br"));
    p.email.conta = cfg.readString(kSecao, u"CfgEmailCta", QStringLiteral("voce"));
    p.salvarRltrEmJpg = marcado(cfg, "SalvarRltrEmJpg");
    p.pastaRltrJpg = cfg.readString(kSecao, u"PastaRltrJpg", PastaRltrJpgPadrao());
    p.privateDir = marcado(cfg, "PrivateDir");
    p.mostrarDscrMenuShift = marcado(cfg, "MostrarDscrMenu_Shift");
    p.usarProxy = marcado(cfg, "CfgFTPProxy");
    p.proxyServidor = cfg.readString(kSecao, u"CfgFTPProxyServer");
    p.proxyPorta = cfg.readString(kSecao, u"CfgFTPProxyPort");
    return p;
}

Status GravarPreferenciasUsuario(RegistryIni &cfg, const PreferenciasUsuario &p, const AlteracaoSenhaEmail &senha)
{
    // Each failed write returns at once and nothing written before it is undone, so a failure can
    // leave the new values stored only in part.
    if (Status s = cfg.writeString(kSecao, u"SalvarRltrEmJpg", sn(p.salvarRltrEmJpg)); !s)
        return s;
    if (Status s = cfg.writeString(kSecao, u"PastaRltrJpg", SemBarraFinal(p.pastaRltrJpg)); !s)
        return s;

    // A working copy, since p is const and its password arrives empty by contract. The switch must
    // settle the password before GravarContaEmail runs; otherwise keeping the old one would save
    // an empty one.
    comum::ContaEmail email = p.email;
    switch (senha.acao) {
    case AlteracaoSenhaEmail::Acao::Manter:
        // A guardada é relida aqui (também a de versões antigas, que a gravação
        // passa para o arquivo do dono).
        email.senha = comum::LerContaEmail(cfg).senha;
        break;
    case AlteracaoSenhaEmail::Acao::Trocar:
        email.senha = senha.novaSenha;
        break;
    case AlteracaoSenhaEmail::Acao::Apagar:
        email.senha.clear();
        break;
    }
    if (Status s = comum::GravarContaEmail(cfg, email); !s)
        return s;

    // Written in array order. With the proxy off, server and port are replaced by empty text, so
    // turning it on again later starts with both blank.
    const std::pair<const char16_t *, QString> demais[] = {
        {u"PrivateDir", sn(p.privateDir)},
        {u"MostrarDscrMenu_Shift", sn(p.mostrarDscrMenuShift)},
        {u"CfgFTPProxy", sn(p.usarProxy)},
        {u"CfgFTPProxyServer", p.usarProxy ? p.proxyServidor : QString()},
        {u"CfgFTPProxyPort", p.usarProxy ? p.proxyPorta : QString()},
    };
    for (const auto &[nome, valor] : demais)
        if (Status s = cfg.writeString(kSecao, QStringView(nome), valor); !s)
            return s;
    return {};
}

platform::Result<int> ConferirPortaEmail(const QString &t)
{
    const QString porta = t.trimmed();
    if (porta.isEmpty())
        return 0;
    bool ok = false;
    // The digit test comes first because toInt alone would accept a sign, as in "+25". When it
    // fails, ok stays false. "99999999999" passes it but overflows int, which also leaves ok
    // false, while "70000" converts and is stopped by the range. A typed "0" is refused, although
    // blank text returns 0.
    const int numero = soAlgarismos(porta) ? porta.toInt(&ok) : 0;
    if (!ok || numero < 1 || numero > 65535)
        return platform::makeError(QStringLiteral("A porta do servidor de mensagens deve ser um número de 1 a 65535 "
                                                  "(em branco: a porta padrão da segurança escolhida)."));
    return numero;
}

// --- Pasta das imagens ----------------------------------------------------------------------

QString SemBarraFinal(const QString &pasta)
{
    QString r = pasta;
    // Removes every trailing backslash, not just one, so "C:\" becomes "C:". Code that turns the
    // result into a path needs comRaizDaUnidade first.
    while (r.endsWith(u'\\'))
        r.chop(1);
    return r;
}

Status CriarPasta(const QString &pastaWindows)
{
    // Text made only of spaces also counts as empty and succeeds without creating anything.
    if (pastaWindows.trimmed().isEmpty())
        return {};
    const auto falha = [&] {
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta ") + pastaWindows
                                   + QStringLiteral("."));
    };
    // The conversion may give no path, which is reported like a failed creation. The message
    // quotes the folder as the caller passed it, not the converted form.
    const auto nativa = Paths::nativePath(comRaizDaUnidade(pastaWindows));
    if (!nativa)
        return falha();
    if (!platform::settings::makeFolder(*nativa))
        return falha();
    return {};
}

QString PastaInicialSelecao(const QString &textoCampo)
{
    const QString inicio = textoCampo.isEmpty() ? PastaRltrJpgPadrao() : textoCampo;
    const auto nativa = Paths::nativePath(comRaizDaUnidade(inicio));
    // The native path serves only for this test; the Windows text is what returns. A plain file
    // with that name does not pass, and the choice then starts at "C:\".
    if (nativa && QFileInfo(*nativa).isDir())
        return inicio;
    return QStringLiteral("C:\\");
}

std::optional<QString> PastaWindowsDe(const QString &pastaNativa)
{
    return Paths::windowsPath(pastaNativa);
}

// --- A linha de preferências ----------------------------------------------------------------

Status ReleLinhaPreferencias(platform::db::Table &setup)
{
    if (!setup.isActive())
        return setup.open();
    // An edit in progress is left alone: the call succeeds without rereading, so the caller sees
    // the row as it is being edited.
    if (setup.isEditing())
        return {};
    if (Status s = setup.refresh(); !s)
        return s;
    return setup.first();
}

Status GravarCodigoHistorico(Dataset &setup, const QString &campo, const QString &codigo)
{
    // When the set is already in edit or insert this step is skipped, and the post below saves the
    // other pending changes of that row together with the code.
    if (setup.state() == DatasetState::Browse) {
        if (Status s = setup.isEmpty() ? setup.append() : setup.edit(); !s)
            return s;
    }
    platform::db::Field *f = setup.findField(campo);
    if (!f)
        return platform::makeError(QStringLiteral("Campo não encontrado: ") + campo, setup.name());
    f->setAsString(codigo);
    return setup.post();
}

Status GravarPendentes(std::span<Dataset *const> conjuntos, Dataset **recusado)
{
    // Null entries are skipped. Sets posted before a refusal stay posted, and recusado is written
    // only on refusal, so the caller must check the status before using it.
    for (Dataset *ds : conjuntos)
        if (ds && ds->isEditing())
            if (Status s = ds->post(); !s) {
                if (recusado)
                    *recusado = ds;
                return s;
            }
    return {};
}

void CancelarPendentes(std::span<Dataset *const> conjuntos)
{
    // Unlike GravarPendentes, a failure does not stop the loop: it is logged and the remaining
    // sets are still cancelled.
    for (Dataset *ds : conjuntos)
        if (ds && ds->isEditing())
            platform::logFailure(ds->cancel(), u"preferências: desfazer a edição");
}

} // namespace fiscal::cadastros
