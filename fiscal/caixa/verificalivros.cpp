#include "fiscal/caixa/verificalivros.h"

#include "common/tabelas/passosatualizacao.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

namespace fiscal::caixa {

using common::tabelas::PassoAtualizacao;

platform::Result<int> VerificaLivros(platform::db::Session &sessao, const QString &pastaExercicio,
                                     const QString &codigo, const std::function<void(const QString &)> &aviso)
{
    // Um alargamento mantém os valores; apagar e criar de novo o campo deixaria as
    // notas sem a conta.
    static constexpr PassoAtualizacao kAlargarConta[] = {
        {PassoAtualizacao::Tipo::Alargar, "", fiscal::campos::CODCONTA, PassoAtualizacao::Sonda::Nenhuma, 4}};
    const QString naoRealizada = QStringLiteral("Alteração do campo CODCONTA não realizada");
    int alargados = 0;
    for (const char16_t *prefixo : {u"Entr", u"Said", u"Serv"}) {
        const auto nome = tabelas::NomeArquivoEmpresa(QStringView(prefixo), codigo);
        if (!nome)
            return nome.error();
        const auto caminho = sessao.tablePath(pastaExercicio, *nome);
        if (!caminho)
            return caminho.error();
        const platform::db::TableFile arquivo(*caminho);
        if (!arquivo.exists())
            continue;
        const auto def = arquivo.definition();
        if (!def) {
            aviso(naoRealizada);
            continue;
        }
        const platform::db::FieldDef *conta = def->field(fiscal::campos::CODCONTA);
        if (!conta || conta->size >= 4)
            continue;
        sessao.closeFolder(pastaExercicio);
        bool falhou = false;
        const platform::Status s = common::tabelas::AplicarPassosAtualizacao(
            *caminho, kAlargarConta, [&](const QString &, const platform::Error &) { falhou = true; });
        if (!s || falhou) {
            aviso(naoRealizada);
            continue;
        }
        ++alargados;
    }
    return alargados;
}

} // namespace fiscal::caixa
