// A cópia do cadastro de bens.
#include "fiscal/imobilizado/copiabens.h"

#include "fiscal/imobilizado/bensativo.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

#include <QSet>

namespace fiscal::imobilizado {

namespace c = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

namespace {

QString Chave(Dataset &bens) { return bens.field(c::CodigoBem).asString().trimmed().toUpper(); }

platform::Result<QSet<QString>> CodigosDoCadastro(Dataset &bens)
{
    QSet<QString> codigos;
    if (Status s = bens.first(); !s)
        return s.error();
    while (!bens.eof()) {
        codigos.insert(Chave(bens));
        if (Status s = bens.next(); !s)
            return s.error();
    }
    return codigos;
}

/// O bem da linha atual de `destino` começa o exercício com os totais do fim do
/// exercício de origem e os meses zerados.
Status ComecarExercicio(Dataset &destino)
{
    ValoresBem v = LerBem(destino);
    v.ativo = true;  // os totais valem também para o bem fora dos cálculos automáticos
    CalcularValorAtualizado(v, kMesesAno);
    ValoresBem novo = v;
    novo.valorLegalAnterior = v.valorLegalAtual;
    novo.deprAcumuladaAnterior = v.deprAcumuladaAtual;
    ZerarColunas(novo, TipoCalculo::Depreciacao);
    ZerarColunas(novo, TipoCalculo::Correcao);
    CalcularValorAtualizado(novo, 0);
    if (!destino.field(c::DeprLegalValorAcumAnt).setAsCurrency(novo.deprAcumuladaAnterior))
        return Status(destino.lastError());
    for (const ColunasMes *colunas : {&ColunasQuotaEconomica(), &ColunasDiferencaEconomica()})
        for (const QString campo : *colunas)
            if (!destino.field(campo).setAsCurrency(Currency()))
                return Status(destino.lastError());
    return EscreverBem(destino, novo);
}

Status CopiarLinha(Dataset &origem, Dataset &destino, bool exercicioAnterior)
{
    if (Status s = destino.append(); !s)
        return s;
    for (int i = 0; i < origem.fieldCount(); ++i) {
        platform::db::Field &de = origem.field(i);
        platform::db::Field *para = destino.findField(de.name());
        if (para && !para->setValue(de.value()))
            return Status(destino.lastError());
    }
    if (exercicioAnterior)
        if (Status s = ComecarExercicio(destino); !s)
            return s;
    return destino.post();
}

} // namespace

platform::Result<ResultadoCopiaBens> CopiarBens(Dataset &origem, Dataset &destino, bool exercicioAnterior)
{
    ResultadoCopiaBens r;
    if (destino.isEditing())
        if (Status s = destino.post(); !s)
            return s.error();
    auto codigos = CodigosDoCadastro(destino);
    if (!codigos)
        return codigos.error();
    auto transacao = regras::TransacaoNoArquivo(destino);
    if (!transacao)
        return transacao.error();
    // Sem a cópia inteira, nada fica; o cadastro volta ao que está no arquivo.
    const auto desfazer = [&destino, &transacao](const platform::Error &e) -> platform::Result<ResultadoCopiaBens> {
        if (destino.isEditing())
            platform::logFailure(destino.cancel(), u"cópia de bens: cancela a linha");
        (*transacao)->rollback();
        platform::logFailure(destino.refresh(), u"cópia de bens: relê o cadastro");
        return e;
    };
    if (Status s = origem.first(); !s)
        return s.error();
    while (!origem.eof()) {
        const QString codigo = Chave(origem);
        if (!codigos->contains(codigo)) {
            if (const QString falta = DatasQueFaltam(origem); !falta.isEmpty()) {
                r.naoCopiados << IdentificacaoBem(origem) + falta;
            } else {
                if (Status s = CopiarLinha(origem, destino, exercicioAnterior); !s)
                    return desfazer(s.error());
                codigos->insert(codigo);
                ++r.copiados;
            }
        }
        if (Status s = origem.next(); !s)
            return desfazer(s.error());
    }
    if (Status s = (*transacao)->commit(); !s)
        return desfazer(s.error());
    return r;
}

} // namespace fiscal::imobilizado
