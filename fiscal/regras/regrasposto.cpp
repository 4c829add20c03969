// Regras de gravação das tabelas dos postos de combustível.
#include "fiscal/regras/regrasposto.h"

#include "common/regras/textos.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"

#include <QDate>

namespace fiscal::regras {

Status PostoAposInserir(Conjunto &tabela, const QString &detalhe, const AmbienteRegras &ambiente)
{
    Gravar(tabela, fiscal::campos::Tipo, QStringLiteral("88"));
    Gravar(tabela, fiscal::campos::Detalhe, detalhe);
    const QString inscricao = comum::SomenteNumeros(ambiente.empresa(fiscal::campos::Inscricao_Estadual));
    if (detalhe == QStringLiteral("01") || detalhe == QStringLiteral("02") || detalhe == QStringLiteral("04")
        || detalhe == QStringLiteral("06")) {
        Gravar(tabela, fiscal::campos::InscricaoEstadual, inscricao);
        Gravar(tabela, fiscal::campos::TipoDecl, QStringLiteral("N"));
    }
    if (detalhe == QStringLiteral("04")) {
        tabela.field(fiscal::campos::DtInic).setValue(
            ambiente.empresas ? ambiente.empresas->field(fiscal::campos::Data_de_reg_na_Junta).value() : QVariant());
        Gravar(tabela, fiscal::campos::VersaoPrograma, QStringLiteral("2.81"));
        Gravar(tabela, fiscal::campos::RegimePagamento, QStringLiteral("1"));
        Gravar(tabela, fiscal::campos::EmailCtrb, ambiente.empresa(fiscal::campos::Correio_Eletronico));
    }
    if (detalhe == QStringLiteral("18") || detalhe == QStringLiteral("50"))
        Gravar(tabela, fiscal::campos::InscricaoEstadual, inscricao);
    if (detalhe == QStringLiteral("18"))
        Gravar(tabela, fiscal::campos::TipoDecl, QStringLiteral("N"));
    if (detalhe == QStringLiteral("50"))
        Gravar(tabela, fiscal::campos::CNPJ, comum::SomenteNumeros(ambiente.empresa(fiscal::campos::CGC_MF)));
    ZerarCampos(tabela, ambiente.avisos);
    return {};
}

Status PostoAntesGravar(Conjunto &tabela, const QString &detalhe, const AmbienteRegras &ambiente)
{
    const bool produto = detalhe == QStringLiteral("19") || detalhe == QStringLiteral("20");
    // A recusa leva o foco da janela dos postos ao campo em falta.
    const auto recusaNoCampo = [&](const QString &texto, const QString &campo) {
        if (ambiente.postosAberta() && ambiente.focarCampoPosto)
            ambiente.focarCampoPosto(detalhe, campo);
        return RecusaInformacao(ambiente.avisos, texto);
    };
    const auto recusa = [&](const QString &texto, bool focar) {
        if (focar && produto)
            return recusaNoCampo(texto, QString(fiscal::campos::CodigoProduto));
        return RecusaInformacao(ambiente.avisos, texto);
    };
    const QString periodo = Texto(tabela, fiscal::campos::Periodo);
    if (periodo.size() != 7)
        return recusa(QStringLiteral("Período informado incorretamente."), true);
    if (!QDate::fromString(QStringLiteral("01/") + periodo, QStringLiteral("dd/MM/yyyy")).isValid())
        return recusa(detalhe == QStringLiteral("02") || detalhe == QStringLiteral("20")
                          ? QStringLiteral("Período 2 informado incorretamente.")
                          : QStringLiteral("Período informado incorretamente."),
                      true);
    if (periodo.mid(3, 4) != ambiente.exercicio())
        return recusa(QStringLiteral("Período informado incorretamente. Exercício inválido."), false);
    // O valor que a janela recusa ao sair do campo não se grava por outro caminho
    // (o navegador, o Ctrl+G).
    const bool temTipoDecl = detalhe == QStringLiteral("01") || detalhe == QStringLiteral("02")
                             || detalhe == QStringLiteral("04") || detalhe == QStringLiteral("06")
                             || detalhe == QStringLiteral("18");
    if (temTipoDecl && !TipoDeclaracaoValido(Texto(tabela, fiscal::campos::TipoDecl)))
        return recusaNoCampo(QStringLiteral("Tipo de Declaração incorreta."), QString(fiscal::campos::TipoDecl));
    if (detalhe == QStringLiteral("04") && !RegimePagamentoValido(Texto(tabela, fiscal::campos::RegimePagamento)))
        return recusaNoCampo(QStringLiteral("Regime de Pagamento incorreto."),
                             QString(fiscal::campos::RegimePagamento));
    if (produto)
        GravarSeVazio(tabela, fiscal::campos::CodigoProduto, QStringLiteral("0"));
    ZerarCampos(tabela, ambiente.avisos);
    return {};
}

bool TipoDeclaracaoValido(const QString &tipo) { return tipo == u"N" || tipo == u"R"; }

bool RegimePagamentoValido(const QString &regime) { return regime == u"1" || regime == u"7"; }

} // namespace fiscal::regras
