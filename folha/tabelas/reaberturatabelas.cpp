// Fechamento e reabertura das tabelas compartilhadas da folha.
#include "folha/tabelas/reaberturatabelas.h"

#include "platform/db/dataset.h"

#include <QFileInfo>

namespace folha::tabelas {

ReaberturaTabelas::ReaberturaTabelas(ModulosFolha &modulos, common::Interacao &ui,
                                     std::function<platform::Status()> abrirPreferencias)
    : m_modulos(modulos), m_ui(ui), m_abrirPreferencias(std::move(abrirPreferencias))
{
}

QString ReaberturaTabelas::TextoFalha(const QString &mensagem, const QString &rotulo)
{
    return mensagem + QStringLiteral("\r\rMensagem para suporte: erro na tabela ") + rotulo;
}

void ReaberturaTabelas::FecharTabelas()
{
    for (platform::db::Dataset *d : m_modulos.tabelasParaFechar())
        if (d)
            d->close();
}

void ReaberturaTabelas::RdxrTbSstm(RemetenteReabertura remetente)
{
    FecharTabelas();
    if (remetente == RemetenteReabertura::CopiaSeguranca)
        return;
    AtivarTabelasSistema();
    AtivarTabelasEmpresa();
}

bool ReaberturaTabelas::abrirLista(const std::vector<TabelaReaberta> &lista)
{
    bool parou = false, falhou = false;
    for (const TabelaReaberta &t : lista) {
        if (!t.tabela || (parou && !t.avulsa))
            continue;
        if (!t.exigeArquivo.isEmpty() && !QFileInfo::exists(t.exigeArquivo))
            continue;
        if (const platform::Status s = t.tabela->open(); !s) {
            m_ui.informar(TextoFalha(s.error().message, t.rotulo));
            falhou = true;
            if (!t.avulsa)
                parou = true;
        }
    }
    return !falhou;
}

bool ReaberturaTabelas::AtivarTabelasSistema()
{
    return abrirLista(m_modulos.tabelasDoSistema());
}

bool ReaberturaTabelas::AtivarTabelasEmpresa()
{
    bool ok = abrirLista(m_modulos.tabelasDaEmpresa());
    if (m_abrirPreferencias)
        if (const platform::Status s = m_abrirPreferencias(); !s) {
            m_ui.informar(TextoFalha(s.error().message, QStringLiteral("SETUP.db")));
            ok = false;
        }
    return ok;
}

} // namespace folha::tabelas
