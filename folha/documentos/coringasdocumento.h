// Os coringas dos documentos do escritório: "***E_RAZAOSOCIAL***" e os outros, cada
// um com a família (E empresa, S sócio, A autônomo, F funcionário), o campo do
// cadastro de onde vem o valor e a descrição mostrada na ajuda.
#pragma once

#include "folha/documentos/modelodocumento.h"
#include "folha/formularios/formulariosfolha.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace folha::documentos {

struct Coringa {
    QString texto;      ///< "***E_CNPJ***"
    QChar familia;      ///< 'E', 'S', 'A' ou 'F'
    QString campo;      ///< o campo do cadastro
    QString descricao;  ///< o texto da ajuda
};

/// Todos os coringas, na ordem em que são trocados.
const std::vector<Coringa> &Coringas();

/// As linhas da janela de ajuda "CORINGAS".
QStringList LinhasAjudaCoringas();

/// As linhas atuais dos cadastros; sem linha (nullopt), os coringas da família
/// ficam no documento como foram digitados.
struct FontesDocumento {
    std::optional<formularios::Registro> empresa;
    std::optional<formularios::Registro> socio;
    std::optional<formularios::Registro> autonomo;
    std::optional<formularios::Registro> funcionario;
};

/// As trocas para as fontes dadas, na ordem da tabela de coringas. Um campo vazio
/// troca o coringa por nada.
QList<Substituicao> SubstituicoesDasFontes(const FontesDocumento &fontes);

} // namespace folha::documentos
