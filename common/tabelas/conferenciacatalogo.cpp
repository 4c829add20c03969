// Conferência da estrutura de um catálogo de tabelas.
#include "common/tabelas/conferenciacatalogo.h"

#include <QString>

#include <set>

namespace common::tabelas {

namespace {

QString chave(const char *nome)
{
    return QString::fromUtf8(nome).toCaseFolded();
}

std::vector<std::string> dividir(const std::string &lista)
{
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fim = lista.find(';', inicio);
        partes.push_back(lista.substr(inicio, fim - inicio));
        if (fim == std::string::npos)
            return partes;
        inicio = fim + 1;
    }
}

} // namespace

std::vector<std::string> ConferirCatalogo(std::span<const DefTabela> tabelas)
{
    std::vector<std::string> problemas;
    std::set<std::string> nomesTabelas;
    for (const DefTabela &t : tabelas) {
        const std::string tabela = t.nome;
        auto problema = [&](const std::string &texto) { problemas.push_back(tabela + ": " + texto); };
        if (!nomesTabelas.insert(tabela).second)
            problema("tabela declarada duas vezes");
        if (t.listaCampos().empty())
            problema("tabela sem campos");

        std::set<QString> campos;
        for (const DefCampo &c : t.listaCampos()) {
            const std::string campo = std::string("campo \"") + c.nome + "\"";
            if (!campos.insert(chave(c.nome)).second)
                problema(campo + " repetido");
            if (QString::fromUtf8(c.nome).size() > 25)
                problema(campo + " com mais de 25 caracteres");
            const bool temTamanho = c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo;
            if (temTamanho && c.tamanho <= 0)
                problema(campo + " de texto sem tamanho");
            // O gráfico pode declarar os bytes que o registro guarda.
            if (c.tipo == TipoCampo::Grafico && c.tamanho < 0)
                problema(campo + " com tamanho negativo");
            else if (!temTamanho && c.tipo != TipoCampo::Grafico && c.tamanho != 0)
                problema(campo + " com tamanho num tipo que não o tem");
        }

        std::set<QString> indices;
        for (std::size_t i = 0; i < t.listaIndices().size(); ++i) {
            const DefIndice &ix = t.listaIndices()[i];
            const std::string indice = ix.primario() ? std::string("chave primária")
                                                     : std::string("índice \"") + ix.nome + "\"";
            if (ix.primario() && i != 0)
                problema(indice + " depois de outro índice");
            if (!ix.primario() && !indices.insert(chave(ix.nome)).second)
                problema(indice + " repetido");
            const auto nomes = dividir(ix.campos);
            for (std::size_t k = 0; k < nomes.size(); ++k) {
                if (!campos.count(chave(nomes[k].c_str())))
                    problema(indice + " usa o campo \"" + nomes[k] + "\", que a tabela não declara");
                else if (ix.primario() && (k >= t.listaCampos().size() || nomes[k] != t.listaCampos()[k].nome))
                    problema(indice + ": o campo \"" + nomes[k] + "\" não é o campo " + std::to_string(k + 1)
                             + " da tabela");
            }
        }
    }
    return problemas;
}

} // namespace common::tabelas
