// As outras informações de uma nota dos livros de saídas e de entradas (os dados que
// os arquivos do SPED e do SINTEGRA pedem): os locais de saída e de entrega e a
// transportadora, cujo CNPJ/CPF é posto na forma do cadastro e procurado nele.
#pragma once

#include "fiscal/escrita/lancamentolivro.h"

namespace fiscal::escrita {

/// Os complementos da nota (referências, serviços, transportes, importações) seguem a
/// nota como está na tela, a nova ainda sem gravar com o que já foi digitado nela:
/// antes de abrir as outras informações.
platform::Status SeguirNotaNosComplementos(const ConjuntosLancamento &conjuntos);

/// O local de armazenagem: de onde a mercadoria saiu ou onde foi entregue.
enum class LocalArmazenagem { Saida, Entrega };

class OutrasInformacoes {
public:
    explicit OutrasInformacoes(ConjuntosLancamento conjuntos);

    /// Ao sair do CNPJ do local: o da própria empresa traz a inscrição e a UF dela e
    /// esvazia o município; outro é formatado e procurado no cadastro (achado, traz
    /// inscrição, UF e município; senão, a pergunta que oferece cadastrá-lo).
    /// Nas entradas: a entrega não é procurada; a saída achada traz só CNPJ,
    /// inscrição e UF, e a própria empresa não tem atalho.
    SaidaParticipante SairLocal(LocalArmazenagem local);
    /// Ao entrar no CNPJ da entrega vazio: o participante da nota (só nas saídas).
    /// True quando mudou.
    bool EntrarEntrega();
    /// Ao sair do CNPJ da transportadora: vazio fica; formatado e procurado no cadastro.
    SaidaParticipante SairTransportadora();

    // --- a nota que acoberta o transporte (modelos 08, 09 e 10) -------------------
    /// Ao sair da espécie, em edição: a espécie precisa estar nos modelos de nota
    /// (senão "Espécie de N.F. não cadastrada.", que fica no campo); o modelo vai
    /// para a série, "D-1" no modelo "02".
    Checagem SairEspecieAcobertada();
    /// A espécie e o modelo escolhidos na pesquisa de modelos (o modelo como está).
    void EscolherModeloAcobertada(const QString &especie, const QString &modelo);
    /// Ao sair do número: zeros à esquerda até seis caracteres.
    void SairNotaAcobertada();
    /// Ao sair do CNPJ/CPF do remetente ou destinatário: vazio fica; formatado e
    /// procurado no cadastro (achado, traz nome, inscrição e UF; senão a pergunta
    /// que oferece cadastrá-lo).
    SaidaParticipante SairCnpjAcobertada();

private:
    /// Formata em edição os 14 ou 11 caracteres sem ponto de `campo`.
    QString formatar(const QString &campo);
    bool localizar(const QString &cnpj);
    QString pergunta(const QString &cnpj) const;

    ConjuntosLancamento m_c;
};

} // namespace fiscal::escrita
