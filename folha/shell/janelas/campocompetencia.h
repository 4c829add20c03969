// O campo da competência "MM/AA" das janelas da folha: a barra entra sozinha depois
// do mês, a competência é conferida ao sair do campo (as mensagens de VerComp, o foco
// fica no campo) e, nas janelas que os têm, "<<" e ">>" trocam uma competência
// inteira pela anterior ou pela seguinte.
#pragma once

#include "common/regras/facilitadigitacao.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/errors/abort.h"
#include "platform/ui/fieldcontrols.h"

#include <functional>
#include <utility>

namespace folha::janelas {

/// As regras do campo: `avisar` mostra a mensagem da recusa; com `setas`, "<<" e ">>".
inline platform::ui::CompetenceEdit::Rules RegrasCompetencia(std::function<void(const QString &)> avisar, bool setas)
{
    platform::ui::CompetenceEdit::Rules r;
    r.aid = &comum::BarraDoDiaMesNoCampo;
    r.refusal = [](const QString &c) { return shell::ErroCompetencia(c, QString::fromUtf16(shell::kExemploCompetencia)); };
    if (setas) {
        // Uma competência que não vira data fica como está.
        r.previous = [](const QString &c) {
            const QString outra = shell::CompetenciaAnteriorCurta(c);
            return outra.isEmpty() ? c : outra;
        };
        r.next = [](const QString &c) {
            const QString outra = shell::ProximaCompetenciaCurta(c);
            return outra.isEmpty() ? c : outra;
        };
    }
    r.tell = std::move(avisar);
    return r;
}

/// As mesmas regras quando a conferência é um serviço da janela principal que mostra
/// as suas próprias mensagens (vazio: toda competência passa).
inline platform::ui::CompetenceEdit::Rules RegrasCompetenciaConferida(std::function<bool(const QString &)> conferir,
                                                                     bool setas)
{
    platform::ui::CompetenceEdit::Rules r = RegrasCompetencia([](const QString &) {}, setas);
    r.refusal = [conferir = std::move(conferir)](const QString &c) -> std::optional<QString> {
        if (conferir && !conferir(c))
            return QString();
        return std::nullopt;
    };
    return r;
}

/// Uma caixa ligada a um campo "MM/AA" de um registro: a barra entra sozinha depois do
/// mês e o campo recusa uma competência errada quando a caixa é deixada (a mensagem de
/// VerComp por `avisar`, o foco fica na caixa e o registro fica com o que tinha); a
/// caixa vazia passa. A regra fica no campo: a competência errada não chega ao registro
/// nem por outra via.
inline void LigarCompetenciaDoRegistro(platform::ui::DbLineEdit *caixa, platform::db::Field &campo,
                                       std::function<void(const QString &)> avisar)
{
    caixa->setTypingAid(&comum::BarraDoDiaMesNoCampo);
    campo.setOnValidate([avisar = std::move(avisar)](platform::db::Field &f) -> platform::Status {
        const QString competencia = f.asString();
        if (competencia.isEmpty())
            return {};
        if (const auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia))) {
            avisar(*erro);
            return platform::ui::silentAbort();
        }
        return {};
    });
}

} // namespace folha::janelas
