// O código da empresa: formato e unicidade.
#include "fiscal/cadastros/codigoempresa.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/errors.h"

namespace fiscal::cadastros {

namespace {
const QString kCodigo = fiscal::campos::Codigo;
const QString kNumero = fiscal::campos::NUMEMPRESA;
} // namespace

QString MensagemCodigoQuatroCaracteres()
{
    return QStringLiteral("       Este código deve ter 4 caracteres.       ");
}

QString MensagemCodigoJaExistente()
{
    return QStringLiteral("       Código já existente.       ");
}

QString MensagemCodigoCaracteresInvalidos()
{
    return QStringLiteral("O código da empresa deve ter somente letras e algarismos.");
}

SituacaoCodigo ConferirFormatoCodigo(const QString &codigo)
{
    if (codigo.size() != 4)
        return SituacaoCodigo::TamanhoErrado;
    return tabelas::CodigoEmpresaValido(codigo) ? SituacaoCodigo::Valido : SituacaoCodigo::CaracteresInvalidos;
}

QString MensagemSituacaoCodigo(SituacaoCodigo situacao)
{
    switch (situacao) {
    case SituacaoCodigo::Valido:
        return {};
    case SituacaoCodigo::TamanhoErrado:
        return MensagemCodigoQuatroCaracteres();
    case SituacaoCodigo::CaracteresInvalidos:
        return MensagemCodigoCaracteresInvalidos();
    }
    return {};
}

platform::Result<bool> CodigoJaExiste(platform::db::Dataset &codigos, const QString &codigo,
                                      std::optional<qint64> numeroProprio)
{
    codigos.close();
    if (platform::Status aberto = codigos.open(); !aberto)
        return aberto.error();
    // Percorre como o cadastro sempre fez, mas sem distinguir maiúsculas: "ab01" e
    // "AB01" dariam os mesmos arquivos.
    if (platform::Status s = codigos.first(); !s)
        return s.error();
    while (!codigos.eof()) {
        if (codigos.field(kCodigo).asString().compare(codigo, Qt::CaseInsensitive) == 0) {
            const platform::db::Field *numero = codigos.findField(kNumero);
            if (!numeroProprio || !numero || numero->asInteger() != *numeroProprio)
                return true;
        }
        if (platform::Status s = codigos.next(); !s)
            return s.error();
    }
    return false;
}

platform::Status ConsistirCodigoAntesGravar(platform::db::Dataset &empresas, platform::db::Dataset &codigos,
                                            const std::function<void(const QString &)> &avisar)
{
    const platform::db::Field &campo = empresas.field(kCodigo);
    const QString codigo = campo.asString();
    const bool inclusao = empresas.state() == platform::db::DatasetState::Insert;
    if (!inclusao && campo.oldValue() == campo.value())
        return {};
    if (codigo.isEmpty())
        return {};
    const SituacaoCodigo situacao = ConferirFormatoCodigo(codigo);
    if (situacao != SituacaoCodigo::Valido) {
        if (avisar)
            avisar(MensagemSituacaoCodigo(situacao));
        return platform::db::abortError();
    }
    std::optional<qint64> proprio;
    if (!inclusao) {
        if (const platform::db::Field *numero = empresas.findField(kNumero); numero && !numero->isNull())
            proprio = numero->asInteger();
    }
    const platform::Result<bool> existe = CodigoJaExiste(codigos, codigo, proprio);
    if (!existe)
        return existe.error();
    if (*existe) {
        if (avisar)
            avisar(MensagemCodigoJaExistente());
        return platform::db::abortError();
    }
    return {};
}

void InstalarConsistenciaCodigo(platform::db::Dataset &empresas, platform::db::Dataset &codigos,
                                std::function<void(const QString &)> avisar)
{
    auto anterior = empresas.events().beforePost;
    empresas.events().beforePost = [anterior, &codigos, avisar](platform::db::Dataset &ds) -> platform::Status {
        if (anterior) {
            if (platform::Status s = anterior(ds); !s)
                return s;
        }
        return ConsistirCodigoAntesGravar(ds, codigos, avisar);
    };
}

} // namespace fiscal::cadastros
