// Troca do exercício atual e verificação do ano digitado.
#include "fiscal/shell/exercicio.h"
#include "platform/errors/logfailure.h"
#include "fiscal/shell/auxiliares.h"

#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFileInfo>

namespace fiscal::shell {

using platform::settings::Paths;

namespace {

bool pastaExiste(const QString &pastaWindows)
{
    const auto nativa = Paths::nativePath(pastaWindows);
    return nativa && QFileInfo(*nativa).isDir();
}

} // namespace

TrocaExercicio AlterarExercicio(EstadoPrincipal &estado, platform::settings::RegistryIni &configuracao, int ano)
{
    TrocaExercicio troca;
    troca.pasta = JuntarPasta(estado.PastaDados, QString::number(ano));
    if (!pastaExiste(troca.pasta)) {
        // Uma pasta que não pode ser criada não tem mensagem: as tabelas do
        // exercício falham depois ao abrir, com as mensagens da abertura.
        if (const auto nativa = Paths::nativePath(troca.pasta); nativa && platform::settings::makeFolder(*nativa)) {
            troca.pastaCriada = true;
            troca.mensagem = QStringLiteral("O diretório \r") + troca.pasta + QStringLiteral("\r")
                             + QStringLiteral("foi criado com sucesso.\r\r") + LocalNestaMaquina(troca.pasta);
        }
    }
    platform::logFailure(configuracao.writeString(u"Exercicio", u"ExercicioAtual", QString::number(ano)),
                          u"Exercício configuracao: gravação da configuração Exercicio/ExercicioAtual");
    estado.definirExercicio(ano);
    return troca;
}

int ExercicioDaConfiguracao(const platform::settings::RegistryIni &configuracao)
{
    bool numero = false;
    const int ano = configuracao.readString(u"Exercicio", u"ExercicioAtual", QStringLiteral("2004")).trimmed().toInt(&numero);
    return numero ? ano : 2004;
}

VerificacaoExercicio ExercicioFalso(const EstadoPrincipal &estado, const QString &ano)
{
    VerificacaoExercicio v;
    bool numero = false;
    ano.toInt(&numero);
    if (!numero || ano.size() != 4) {
        v.mensagens << QStringLiteral("Este campo deve ter 4 digítos representando \ro ano ref. aos lançamentos. "
                                      "Exemplo:  2000");
        v.falso = true;
    }
    // Um texto que não serve de nome de pasta também não tem exercício.
    const QString pasta = JuntarPasta(estado.PastaDados, ano);
    const auto nativa = ano.isEmpty() ? platform::Result<QString>(platform::makeError(QString())) : Paths::nativePath(pasta);
    if (!nativa || !QFileInfo(*nativa).isDir()) {
        v.mensagens << QStringLiteral("Exercício inexistente.");
        v.falso = true;
    }
    return v;
}

} // namespace fiscal::shell
