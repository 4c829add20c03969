#include "common/relatoriosusuario/executorrelatorio.h"

#include "platform/report/report.h"

#include <set>

namespace comum {
namespace {

using namespace platform::report;

Band &bandaDoRelatorio(Report &r, TipoBanda t)
{
    switch (t) {
    case TipoBanda::Titulo: return r.titleBand();
    case TipoBanda::Cabecalho: return r.pageHeader();
    case TipoBanda::Sumario: return r.summary();
    case TipoBanda::Rodape: return r.pageFooter();
    case TipoBanda::Detalhe: break;
    }
    return r.detail();
}

} // namespace

platform::Result<Document> ExecutarRelatorio(DefinicaoRelatorio definicao, const LeitorCampo &campos,
                                             const PerguntaParametros &pergunta, const QDateTime &agora)
{
    const auto objetos = definicao.objetos();
    QStringList textos;
    for (const auto *o : objetos)
        textos << o->texto;
    auto parametros = ColetarParametros(textos, agora);
    if (!parametros)
        return parametros.error();
    std::set<const ObjetoTexto *> trocados;
    if (!parametros->empty()) {
        const bool confirmado = pergunta && pergunta(*parametros);
        for (const auto &p : *parametros) {
            objetos[size_t(p.indiceObjeto)]->texto = confirmado ? p.valor : QString();
            trocados.insert(objetos[size_t(p.indiceObjeto)]);
        }
    }

    Report relatorio;
    relatorio.title = definicao.titulo;
    relatorio.page.orientation = definicao.paisagem ? Orientation::Landscape : Orientation::Portrait;
    relatorio.page.leftMm = definicao.margemEsquerda;
    relatorio.page.topMm = definicao.margemSuperior;
    relatorio.page.rightMm = definicao.margemDireita;
    relatorio.page.bottomMm = definicao.margemInferior;
    relatorio.setNow(agora);
    for (const auto &b : definicao.bandas) {
        Band &banda = bandaDoRelatorio(relatorio, b.tipo);
        banda.height = mm(b.altura);
        for (const auto &o : b.objetos) {
            // Um parâmetro já trocado é valor digitado, não expressão.
            auto texto = trocados.count(&o) ? platform::Result<QString>(o.texto) : ExpandirTexto(o.texto, campos);
            if (!texto)
                return texto.error();
            const QRectF rect = mmRect(o.x, o.y, o.largura, o.altura);
            const Align align = o.alinhamento == AlinhamentoTexto::Centro  ? Align::Center
                                : o.alinhamento == AlinhamentoTexto::Direita ? Align::Right
                                                                             : Align::Left;
            Element &e = texto->contains(u'\n') ? banda.addMemo(rect, *texto, align)
                                                : banda.addLabel(rect, *texto, align);
            QFont fonte(o.fonte);
            fonte.setPointSizeF(o.tamanho);
            fonte.setBold(o.negrito);
            fonte.setItalic(o.italico);
            e.font = fonte;
        }
    }
    return relatorio.run();
}

} // namespace comum
