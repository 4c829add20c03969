// As tabelas de entrada do exportador MANAD/SINCO: arquivos dBASE que o exportador
// cria e cujos tipos e larguras são dele. Aqui só se esvaziam e se acrescentam
// linhas, campo a campo pelo nome (sem distinguir maiúsculas), cada valor dado em
// texto e convertido pelo tipo do campo.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace fiscal::manad {

/// Uma linha a acrescentar: nome do campo e valor em texto. Datas "dd/mm/aaaa",
/// números com vírgula decimal; texto vazio deixa o campo vazio.
using LinhaDbf = std::vector<std::pair<QString, QString>>;

class TabelaDbf {
public:
    ~TabelaDbf();
    TabelaDbf(TabelaDbf &&) noexcept;
    TabelaDbf &operator=(TabelaDbf &&) noexcept;

    /// Abre a tabela existente para escrita; falha, nomeando o arquivo, quando
    /// ela não existe ou não é uma tabela dBASE.
    static platform::Result<TabelaDbf> Abrir(const QString &arquivo);

    /// Uma cópia vazia da tabela existente (mesma estrutura), ao lado dela, para ser
    /// preenchida: só Confirmar() a põe no lugar da original; sem isso, a cópia é
    /// apagada ao fim e a original fica como estava.
    static platform::Result<TabelaDbf> AbrirVazia(const QString &arquivo);
    /// Põe a cópia preenchida no lugar da original (troca atômica do arquivo).
    platform::Status Confirmar();

    /// Apaga todas as linhas, mantendo a estrutura da tabela.
    platform::Status Esvaziar();
    /// Os nomes dados que a tabela não tem como campo (sem distinguir maiúsculas).
    QStringList CamposQueFaltam(const QStringList &campos) const;
    /// O tipo dBASE do campo ('C', 'N', 'D'...); '\0' quando a tabela não o tem.
    char TipoCampo(const QString &campo) const;
    /// Acrescenta uma linha no fim. Um campo que a tabela não tem, ou um valor que
    /// o tipo do campo não aceita, recusa a linha inteira com a mensagem; um texto
    /// mais longo que o campo é cortado à largura.
    platform::Status Acrescentar(const LinhaDbf &linha);
    int Linhas() const;

    /// A tabela em texto, para conferência: o cabeçalho dos campos ("NOME C 10 0")
    /// e uma linha por registro com os valores gravados separados por "|".
    static platform::Result<QString> Texto(const QString &arquivo);

private:
    struct Dados;
    explicit TabelaDbf(std::unique_ptr<Dados> d);
    std::unique_ptr<Dados> d;
};

} // namespace fiscal::manad
