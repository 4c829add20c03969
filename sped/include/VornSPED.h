/*
 * VornSPED: biblioteca que grava o arquivo da EFD ICMS/IPI (SPED Fiscal) registro a
 * registro. Interface C para programas de fora; carregue libVornSPED.so (dlopen ou
 * ligação comum) e chame, nesta ordem:
 *
 *   Inicia_SPED(DiretorioSaida, DiretorioEntrada)  -> 0 execução aberta, -1 recusada
 *   um gravador por linha, na ordem do arquivo (blocos 0, C, D, E, H, 1, 9)
 *   Finaliza_SPED()                                 -> grava as estatísticas em log.txt
 *
 * Uma execução por vez por processo; nenhuma função é segura entre threads: chame
 * todas de uma só thread, uma de cada vez.
 *
 * Arquivos: SPED.txt, erro.txt e log.txt em DiretorioSaida; cfop.res, municipio.res,
 * ncm.res e pais.res (lidos) em DiretorioEntrada. Cada chamada deixa os arquivos
 * completos no disco ao retornar. Se SPED.txt, erro.txt ou log.txt, ou a própria
 * pasta de saída, for apagado, movido ou substituído durante a execução, a chamada
 * seguinte grava no arquivo que o caminho indica agora (criado se faltar), com uma
 * mensagem de aviso, ou devolve -1 com a mensagem do motivo; nunca 0 para uma
 * linha que não está no arquivo.
 *
 * erro.txt relata os registros recusados e os aceitos com observação (campo longo
 * cortado, valor negativo, valor com ponto decimal, caractere de controle ou que
 * Windows-1252 não tem trocado por branco, quebra da hierarquia do leiaute). O
 * rastro mostra cada argumento como chegou, com os caracteres de controle escritos
 * (\r, \n, \t, \xHH) e cortado em 300 caracteres, com a marca do corte.
 *
 * Tipos dos argumentos e resultados:
 *   texto      const char *: texto terminado em NUL, em Windows-1252 (caracteres
 *              e arquivos em Windows-1252, linhas terminadas em CR LF). NULL vale
 *              o texto vazio. A biblioteca nunca altera nem libera os textos recebidos.
 *              Os nomes de pasta são convertidos de Windows-1252 para UTF-8 ao abrir
 *              arquivos.
 *   data       texto: nos gravadores, "dd/mm/aaaa" (convertida para DDMMAAAA no arquivo).
 *   inteiro    int: 0 gravado/aberto, -1 recusado ou sem execução aberta.
 *   lógico     int: 1 verdadeiro, 0 falso.
 *   data-hora  double: dias desde 30/12/1899 (resultado de SPEDDateToDateTime).
 *   texto devolvido  char *: alocado pela biblioteca; quem chamou o libera com
 *              VornSPED_LiberaTexto (nunca com free de outra biblioteca).
 *
 * Mensagens: as falhas que pedem a atenção do usuário (execução não iniciada,
 * pasta ou arquivo de referência ausente, erro de escrita) vão para a função
 * registrada com VornSPED_RegistraMensagem ou, sem ela, para a saída de erro padrão.
 * Registros recusados são relatados somente em erro.txt.
 */
#ifndef VORNSPED_H
#define VORNSPED_H

#if defined(__GNUC__)
#define VORNSPED_API __attribute__((visibility("default")))
#else
#define VORNSPED_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Execução ------------------------------------------------------------ */

/** Versão da biblioteca: 104 (1.0.4.0). Pode ser chamada a qualquer momento. */
VORNSPED_API int Info_Versao(void);

/** Abre a execução: confere as pastas e os quatro arquivos .res e substitui os
 *  SPED.txt, erro.txt e log.txt de uma execução anterior. 0 aberta; -1 recusada
 *  (com mensagem, salvo quando já havia execução aberta). */
VORNSPED_API int Inicia_SPED(const char *DiretorioSaida, const char *DiretorioEntrada);

/** Fecha a execução e grava as estatísticas em log.txt; sem execução aberta não faz nada. */
VORNSPED_API void Finaliza_SPED(void);

/* ---- Textos devolvidos e mensagens --------------------------------------- */

/** Libera um texto devolvido pela biblioteca (RemoveAlfaInvalid, RemoveNumInvalid,
 *  ddmmaaaaToSPEDDate). NULL é aceito e ignorado. */
VORNSPED_API void VornSPED_LiberaTexto(char *texto);

/** Recebe uma mensagem para o usuário (texto Windows-1252 terminado em NUL) e o
 *  contexto registrado junto com ela. */
typedef void (*VornSPED_FuncaoMensagem)(const char *mensagem, void *contexto);

/** Registra quem mostra as mensagens da biblioteca; NULL volta à saída de erro padrão. */
VORNSPED_API void VornSPED_RegistraMensagem(VornSPED_FuncaoMensagem funcao, void *contexto);

/* ---- Validadores (1 válido, 0 inválido) ----------------------------------- */
/* Recebem o campo já formatado, terminado pelo separador "|", salvo onde se diz. */

VORNSPED_API int vCOD_PAIS(const char *valor);      /* pais.res; exige execução aberta */
VORNSPED_API int vCOD_NCM(const char *valor);       /* ncm.res; exige execução aberta */
VORNSPED_API int vCod_Municipio(const char *valor); /* municipio.res; exige execução aberta */
VORNSPED_API int vCOD_CFOP(const char *valor);      /* cfop.res; exige execução aberta */
VORNSPED_API int vInd_origem(const char *valor);
VORNSPED_API int vCod_situacao_documento_fiscal(const char *valor);
VORNSPED_API int vInd_tipo_transporte(const char *valor);
VORNSPED_API int vInd_emitente_titulo(const char *valor);
VORNSPED_API int vInd_tipo_operacao(const char *valor);
VORNSPED_API int vInd_emitente_documento_fiscal(const char *valor);
VORNSPED_API int vInd_origem_processo(const char *valor);
VORNSPED_API int vInd_tipo_titulo_credito(const char *valor);
VORNSPED_API int vInd_tipo_referencia_base(const char *valor);
VORNSPED_API int vInd_tipo_receita(const char *valor);
VORNSPED_API int vCod_classific_item_4_4_2(const char *valor);
VORNSPED_API int vCod_modelo_documento_fiscal_4_1_1(const char *valor);
VORNSPED_API int vInd_tipo_veiculo_transportador(const char *valor);
VORNSPED_API int vInd_natureza_frete(const char *valor);
VORNSPED_API int vInd_tipo_transporte_carga_coletada(const char *valor);
VORNSPED_API int vInd_tipo_servico_prestado(const char *valor);
VORNSPED_API int vCod_Leiaute(const char *valor);
VORNSPED_API int vMovimento(const char *valor);
VORNSPED_API int vCEP(const char *valor);
VORNSPED_API int vUF(const char *valor);
/** CPF e CNPJ: só os dígitos (e vírgulas) contam; exige 11 (14) dígitos com os
 *  dígitos verificadores corretos. */
VORNSPED_API int vCPF(const char *valor);
VORNSPED_API int vCNPJ(const char *valor);
/** Sempre verdadeiro: a inscrição estadual não é conferida. */
VORNSPED_API int vInscEst(const char *inscricao, const char *uf);
VORNSPED_API int vIND_PERFIL(const char *valor);
VORNSPED_API int vIND_ATIV(const char *valor);
VORNSPED_API int vIND_MOV(const char *valor);

/* ---- Datas e caracteres --------------------------------------------------- */

/** 1 quando os oito primeiros caracteres formam uma data DDMMAAAA válida. */
VORNSPED_API int IsSPEDDate(const char *valor);

/** A data de um campo "DDMMAAAA|" em dias desde 30/12/1899; 0 quando não é data. */
VORNSPED_API double SPEDDateToDateTime(const char *valor);

/** Reescreve a variável de quem chamou: uma data "dd/mm/aaaa" (com hora opcional)
 *  vira "DDMMAAAA"; o que não for data vira o texto vazio; vazio ou só brancos fica
 *  como está. Quando muda a variável, a biblioteca guarda nela um texto novo, que
 *  quem chamou libera com VornSPED_LiberaTexto; o texto antigo continua de quem
 *  chamou (a biblioteca não o libera). */
VORNSPED_API void ddmmaaaaToSPEDDate(char **variavel);

/** Texto novo sem os caracteres de código 0-31, "!" e "|"; liberar com VornSPED_LiberaTexto. */
VORNSPED_API char *RemoveAlfaInvalid(const char *texto);

/** Texto novo só com "0"-"9" e ","; liberar com VornSPED_LiberaTexto. */
VORNSPED_API char *RemoveNumInvalid(const char *texto);

/* ---- Pontos de entrada COM (sem classes) ---------------------------------- */

VORNSPED_API int DllGetClassObject(const void *clsid, const void *iid, void **objeto); /* classe indisponível */
VORNSPED_API int DllCanUnloadNow(void);     /* 0: pode descarregar */
VORNSPED_API int DllRegisterServer(void);   /* 0, sem efeito */
VORNSPED_API int DllUnregisterServer(void); /* 0, sem efeito */

#ifdef __cplusplus
}
#endif

/* ---- Gravadores de registros, um cabeçalho por bloco ----------------------- */
/* Cada um recebe um texto por campo, na ordem do leiaute, e devolve 0 (linha
 * gravada) ou -1 (recusada, com relato em erro.txt, ou sem execução aberta). */
#include "VornSPED_bloco0.h"
#include "VornSPED_blocoC.h"
#include "VornSPED_blocoD.h"
#include "VornSPED_blocoE.h"
#include "VornSPED_blocoH.h"
#include "VornSPED_bloco1.h"
#include "VornSPED_bloco9.h"

#endif /* VORNSPED_H */
