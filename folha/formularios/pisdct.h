// O documento de cadastramento do trabalhador no PIS (DCT): os campos preenchidos
// da empresa e do empregado escolhido, que o usuário corrige antes de imprimir, e a
// página impressa com o que ficou em cada campo.
#pragma once

#include "folha/formularios/formulariosfolha.h"

#include <QString>

namespace folha::formularios {

/// Os campos do formulário, cada um com o nome da caixa da janela.
struct CamposDct {
    QString edtf1;  ///< CNPJ, CEI ou CPF do empregador
    QString edtnome, edtend, edttel, edtfax;
    QString edtnometrab, edtn1, edtsexo, edtmae, edtmuni, edtuf, edtcona;
    QString edtcar, edtserie, edtuf2, edtcpf, edtcont;
    QString edtcain, edtemi, edttie, edtdv;
    QString edtend2, edtba, edtmu, edtuf3, edtc1;
};

/// O número do empregador pelo tipo de inscrição: "1" o CNPJ formatado, "2" o CEI
/// como está, "3" um CPF formatado do CGC/MF; outro tipo deixa `atual`.
QString NumeroEmpregadorDct(const Registro &empresa, const QString &atual);
/// O endereço do empregador: as partes vazias ficam de fora com o seu " - ".
QString EnderecoEmpregadorDct(const Registro &empresa);

/// O preenchimento a partir dos cadastros: tudo o que vem da empresa e do empregado
/// é sobrescrito; o número do empregador só quando o tipo de inscrição é conhecido.
CamposDct PreencherDct(const Registro &empresa, const Registro &funcionario, const CamposDct &atual);

/// O DCT impresso (carta, uma via), com o carimbo da empresa no alto.
platform::report::Document DocumentoDct(const Registro &empresa, const CamposDct &campos);

} // namespace folha::formularios
