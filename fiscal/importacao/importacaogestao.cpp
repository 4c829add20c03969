// A importação dos documentos fiscais do sistema de gestão.
#include "fiscal/importacao/importacaogestao.h"
#include "platform/errors/logfailure.h"

#include "common/backup/backupfile.h"
#include "common/backup/caminhosbackup.h"
#include "fiscal/importacao/tabelaparadox.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace fiscal::importacao {

namespace {

using platform::Status;

/// Uma tabela exportada, achada sem distinção de caixa na pasta restaurada.
platform::Result<TabelaParadox> tabelaExportada(const QString &pasta, const QString &nome)
{
    for (const QString &arquivo : QDir(pasta).entryList(QDir::Files))
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return TabelaParadox::Abrir(QDir(pasta).filePath(arquivo));
    return platform::makeError(QStringLiteral("O backup do Vorn Gestão não traz a tabela %1.").arg(nome));
}

/// Copia o valor do campo `campo` do registro para o destino: textos como texto,
/// datas como data, números como número; `zeroSeVazio` grava 0 num valor vazio.
Status copiar(platform::db::Dataset &destino, const TabelaParadox &origem, qsizetype registro, const QString &campo,
              bool zeroSeVazio = false, bool aparar = false)
{
    QVariant v = origem.valor(registro, campo);
    if (!v.isValid() && zeroSeVazio)
        v = 0.0;
    if (aparar && v.typeId() == QMetaType::QString)
        v = v.toString().trimmed();
    if (!destino.field(campo).setValue(v))
        return platform::makeError(QStringLiteral("Valor recusado no campo %1.").arg(campo), destino.name());
    return {};
}

Status gravarLinha(platform::db::Dataset &destino, const std::function<Status()> &preencher)
{
    if (Status s = destino.append(); !s)
        return s;
    if (Status s = preencher(); !s) {
        platform::logFailure(destino.cancel(), u"importação: desfazer a linha não preenchida");
        return s;
    }
    return destino.post();
}

/// As notas (saídas ou entradas): os campos comuns, mais os próprios de cada livro.
Status copiarNotas(platform::db::Dataset &destino, const TabelaParadox &origem, bool saidas, int &contagem,
                   const std::function<void(int, int)> &andamento)
{
    const QString comuns[] = {fiscal::campos::Dia_Mes, fiscal::campos::Data, fiscal::campos::Emissao,
                              fiscal::campos::Especie, fiscal::campos::Serie, fiscal::campos::Nota,
                              fiscal::campos::CGCCPF, fiscal::campos::Inscricao_Estadual, fiscal::campos::UF,
                              fiscal::campos::CFOP, fiscal::campos::CODCONTA, fiscal::campos::Valor_Contabil,
                              fiscal::campos::Base_de_Calculo_do_ICMS, fiscal::campos::Aliquota_do_ICMS,
                              fiscal::campos::ICMS, fiscal::campos::Isento_de_ICMS,
                              fiscal::campos::Base_de_Calculo_do_IPI, fiscal::campos::Aliquota_do_IPI,
                              fiscal::campos::IPI, fiscal::campos::Isento_de_IPI, fiscal::campos::IMPFONTE};
    const int total = int(origem.quantidade());
    for (qsizetype r = 0; r < origem.quantidade(); ++r) {
        Status s = gravarLinha(destino, [&]() -> Status {
            for (const QString &c : comuns)
                if (Status e = copiar(destino, origem, r, c); !e)
                    return e;
            if (Status e = copiar(destino, origem, r, fiscal::campos::Razao_Social, false, true); !e)
                return e;
            if (saidas) {
                if (Status e = copiar(destino, origem, r, fiscal::campos::Observacoes); !e)
                    return e;
                if (Status e = copiar(destino, origem, r, fiscal::campos::No_de_Ordem_do_Lancamento); !e)
                    return e;
            } else {
                destino.field(fiscal::campos::No_de_Ordem_do_Lancamento).setAsString(QStringLiteral("1"));
            }
            // O campo guarda três caracteres de "False".
            destino.field(fiscal::campos::Jub).setAsString(QStringLiteral("Fal"));
            destino.field(fiscal::campos::Portaria_CAT).setAsString(QStringLiteral("0"));
            destino.field(fiscal::campos::Data_de_hoje).setAsDateTime(QDateTime::currentDateTime());
            return {};
        });
        if (!s)
            return s;
        ++contagem;
        if (andamento)
            andamento(int(r + 1), total);
    }
    return {};
}

} // namespace

QString TituloGestao()
{
    return QStringLiteral("Dados de NFs do VornGestão");
}

platform::Result<ResumoGestao> ImportarGestao(const QString &arquivo, const OpcoesGestao &opcoes,
                                              const DestinosGestao &destinos, common::Interacao &ui,
                                              const std::function<void(int, int)> &andamento)
{
    const auto falhar = [&ui](const platform::Error &e) -> platform::Result<ResumoGestao> {
        ui.erro(e.message);
        return e;
    };
    common::backup::TBackupFile b;
    b.BackupTitle = TituloGestao();
    b.CompressionLevel = common::backup::TCompressionLevel::clMax;
    b.RestoreMode = common::backup::TRestoreMode::rmAll;
    b.OnError = [&ui](common::backup::TBackupFile &, int, const QString &texto) {
        ui.erro(QStringLiteral("Erro no arquivo de backup.\r\rMensagem para suporte: \r") + texto);
    };
    b.OnNeedDisk = [&ui](common::backup::TBackupFile &, quint16 volume, bool &segue) {
        segue = ui.okCancelar(QStringLiteral(" Insira o disquete nº ") + QString::number(volume) +
                              QStringLiteral(" e pressione o botão OK \rquando estiver pronto ou pressione Cancelar "
                                             "para\r        abandonar o processo. Continua?         "));
    };
    b.OnProgress = [&andamento](common::backup::TBackupFile &, const QString &, int pct, bool &) {
        if (andamento)
            andamento(pct, 100);
    };
    auto titulo = b.GetArchiveInfo(arquivo);
    if (!titulo)
        return titulo.error();
    // Um arquivo que nem é backup já foi avisado pelo erro do componente.
    if (b.ErrorCode() != 0)
        return platform::ui::silentAbort();
    if (*titulo != TituloGestao()) {
        ui.erro(QStringLiteral("Backup de outro sistema."));
        return platform::ui::silentAbort();
    }

    // Uma pasta nova para cada importação, na pasta de troca: só o que acabou de ser
    // restaurado é importado.
    const auto troca = platform::settings::Paths::nativePath(u"C:\\Vorn\\Sistema\\Exportar");
    if (!troca || !platform::settings::makeFolder(*troca))
        return falhar(platform::makeError(QStringLiteral("Não foi possível criar a pasta C:\\Vorn\\Sistema\\Exportar.")));
    QTemporaryDir pasta(*troca + QStringLiteral("/importacao-XXXXXX"));
    const auto pastaWin = common::backup::CaminhoWindows(pasta.path());
    if (!pasta.isValid() || !pastaWin)
        return falhar(platform::makeError(QStringLiteral("Não foi possível criar a pasta da importação.")));
    b.RestoreFullPath = false;
    b.PastaPermitida = pasta.path();
    auto restaurado = b.Restore(arquivo, *pastaWin);
    if (!restaurado)
        return falhar(restaurado.error());
    if (!*restaurado)
        return falhar(platform::makeError(QStringLiteral("O backup do Vorn Gestão não foi restaurado por inteiro; "
                                                         "nada foi importado.")));

    if (!ui.simCancelar(QStringLiteral("Confirma a importação dos lançamentos\r     do Vorn Gestão Empresarial?     ")))
        return platform::ui::silentAbort();

    ResumoGestao resumo;
    common::Ampulheta ampulheta(ui);
    if (opcoes.ecf) {
        auto ecfm = tabelaExportada(pasta.path(), QStringLiteral("ECFM.db"));
        auto ecfa = ecfm ? tabelaExportada(pasta.path(), QStringLiteral("ECFA.db")) : ecfm;
        if (!ecfm)
            return falhar(ecfm.error());
        if (!ecfa)
            return falhar(ecfa.error());
        const QString camposM[] = {fiscal::campos::DtEmissao, fiscal::campos::NumrMaqn,
                                   fiscal::campos::NumrSerieFabric, fiscal::campos::ModDocmFiscal,
                                   fiscal::campos::NCOOID, fiscal::campos::NCOOFD, fiscal::campos::NumrContadorRedZ};
        for (qsizetype r = 0; r < ecfm->quantidade(); ++r) {
            Status s = gravarLinha(*destinos.ecfm, [&]() -> Status {
                for (const QString &c : camposM)
                    if (Status e = copiar(*destinos.ecfm, *ecfm, r, c); !e)
                        return e;
                if (Status e = copiar(*destinos.ecfm, *ecfm, r, fiscal::campos::VlrGrndTotalInicDia, true); !e)
                    return e;
                return copiar(*destinos.ecfm, *ecfm, r, fiscal::campos::VlrGrndTotalFinDia, true);
            });
            if (!s)
                return falhar(s.error());
            ++resumo.reducoes;
            if (andamento)
                andamento(int(r + 1), int(ecfm->quantidade()));
        }
        const QString camposA[] = {fiscal::campos::DtEmissao, fiscal::campos::NumrMaqn, fiscal::campos::StucTrib,
                                   fiscal::campos::AliqSubsTrib, fiscal::campos::VlrAcumTotalizParcial,
                                   fiscal::campos::VlrIcms, fiscal::campos::Trib};
        for (qsizetype r = 0; r < ecfa->quantidade(); ++r) {
            Status s = gravarLinha(*destinos.ecfa, [&]() -> Status {
                for (const QString &c : camposA)
                    if (Status e = copiar(*destinos.ecfa, *ecfa, r, c); !e)
                        return e;
                return {};
            });
            if (!s)
                return falhar(s.error());
            ++resumo.itensEcf;
        }
        if (andamento)
            andamento(0, 100);
    }
    if (opcoes.saidas) {
        auto saidas = tabelaExportada(pasta.path(), QStringLiteral("Said.db"));
        if (!saidas)
            return falhar(saidas.error());
        if (Status s = copiarNotas(*destinos.saidas, *saidas, true, resumo.saidas, andamento); !s)
            return falhar(s.error());
    }
    // O participante: só a primeira linha da exportação é examinada.
    if (auto participantes = tabelaExportada(pasta.path(), QStringLiteral("Forneced.db"));
        participantes && participantes->quantidade() > 0 && destinos.fornecedores) {
        const QString cgc = participantes->valor(0, fiscal::campos::CGC).toString();
        auto achado = destinos.fornecedores->locate(fiscal::campos::CGC, {cgc});
        if (!achado)
            return falhar(achado.error());
        if (!*achado) {
            Status s = gravarLinha(*destinos.fornecedores, [&]() -> Status {
                for (const QString &c : {QString(fiscal::campos::CGC), QString(fiscal::campos::Razao_Social),
                                         QString(fiscal::campos::Inscricao_Estadual), QString(fiscal::campos::Estado)})
                    if (Status e = copiar(*destinos.fornecedores, *participantes, 0, c); !e)
                        return e;
                return {};
            });
            if (!s)
                return falhar(s.error());
            resumo.participanteIncluido = true;
        }
    }
    if (opcoes.entradas) {
        auto entradas = tabelaExportada(pasta.path(), QStringLiteral("Entr.db"));
        if (!entradas)
            return falhar(entradas.error());
        if (Status s = copiarNotas(*destinos.entradas, *entradas, false, resumo.entradas, andamento); !s)
            return falhar(s.error());
    }
    if (andamento)
        andamento(0, 100);
    ui.informar(QStringLiteral("Importação realizada com sucesso."));
    return resumo;
}

} // namespace fiscal::importacao
