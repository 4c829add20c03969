// Como as regras de gravação falam com o usuário: uma informação, um erro, uma
// pergunta Sim/Não ou Sim/Cancelar e o cursor de espera. As regras conhecem só esta
// interface; a versão com as caixas de mensagem da plataforma fica em avisosui.h.
#pragma once

#include <QString>

namespace fiscal::regras {

class Avisos {
public:
    virtual ~Avisos() = default;
    /// Caixa de informação com OK. O texto pode quebrar linhas com "\r".
    virtual void informar(const QString &texto) = 0;
    /// Caixa de erro com OK.
    virtual void erro(const QString &texto) = 0;
    /// Pergunta com Sim e Não: true para Sim.
    virtual bool simNao(const QString &texto) = 0;
    /// Pergunta com Sim e Cancelar: true para Sim.
    virtual bool simCancelar(const QString &texto) = 0;
    /// Cursor de espera ligado ou desligado.
    virtual void ampulheta(bool) {}
};

} // namespace fiscal::regras
