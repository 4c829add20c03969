// Ambiente dos testes dos postos: os módulos de dados sobre os arquivos da empresa de
// teste, criados vazios, com o combustível "GASOLINA" cadastrado e atual.
#pragma once

#include "fiscal/dados/tdm3.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::testes {

class PostoTeste : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        dm3 = std::make_unique<dados::TDM3>(amb.ambiente(), *dm2, &amb.sessao);
        dm3->LigarPrimeiroModulo(&amb.empresas);
        for (const auto &r : dm3->Tabelas())
            amb.criar(r.catalogo.toUtf8().constData());
        ASSERT_TRUE(dm3->ApontarEmpresa(amb.pasta.path(), amb.pasta.path(), amb.codigo).ok());
        abrir({&dm2->Itens, &dm3->TbLMC1, &dm3->TbLMC2, &dm3->TbLMC3, &dm3->TbLMC4, &dm3->TbLMC5});
        novoItem(QStringLiteral("GASOLINA"), QStringLiteral("GASOLINA COMUM"));
    }
    void TearDown() override
    {
        dm3.reset();
        ModuloTeste::TearDown();
    }
    static QString n(const char *campo) { return QString::fromUtf8(campo); }
    void novoItem(const QString &codigo, const QString &descricao)
    {
        ASSERT_TRUE(dm2->Itens.insert().ok());
        dm2->Itens.field(n(campos::CodgItem)).setAsString(codigo);
        dm2->Itens.field(n(campos::DscrItem)).setAsString(descricao);
        ASSERT_TRUE(dm2->Itens.post().ok()) << dm2->Itens.lastError().text().toStdString();
    }
    void novoDia(const QDate &data)
    {
        ASSERT_TRUE(dm3->TbLMC1.insert().ok());
        dm3->TbLMC1.field(n(campos::DtFech)).setAsDate(data);
        ASSERT_TRUE(dm3->TbLMC1.post().ok());
    }
    void abertura(int tanque, double litros)
    {
        ASSERT_TRUE(dm3->TbLMC2.append().ok());
        dm3->TbLMC2.field(n(campos::Tanque)).setAsInteger(tanque);
        dm3->TbLMC2.field(n(campos::EstoqueAbertura)).setAsFloat(litros);
        ASSERT_TRUE(dm3->TbLMC2.post().ok());
    }
    void recebimento(const QString &nota, const QDate &data, int tanque, double litros)
    {
        ASSERT_TRUE(dm3->TbLMC3.append().ok());
        dm3->TbLMC3.field(n(campos::Nota)).setAsString(nota);
        dm3->TbLMC3.field(n(campos::DtNota)).setAsDate(data);
        dm3->TbLMC3.field(n(campos::TanqueDescarga)).setAsInteger(tanque);
        dm3->TbLMC3.field(n(campos::VolumeRecebido)).setAsFloat(litros);
        ASSERT_TRUE(dm3->TbLMC3.post().ok());
    }
    void bico(int tanque, int numero, double fecha, double abre, double perdas, double ganhos, double afericao = 0)
    {
        ASSERT_TRUE(dm3->TbLMC4.append().ok());
        dm3->TbLMC4.field(n(campos::Tanque)).setAsInteger(tanque);
        dm3->TbLMC4.field(n(campos::Bico)).setAsInteger(numero);
        dm3->TbLMC4.field(n(campos::Val_Fecha)).setAsFloat(fecha);
        dm3->TbLMC4.field(n(campos::Val_Abert)).setAsFloat(abre);
        dm3->TbLMC4.field(n(campos::Vol_Aferi)).setAsFloat(afericao);
        dm3->TbLMC4.field(n(campos::Perdas)).setAsFloat(perdas);
        dm3->TbLMC4.field(n(campos::Ganhos)).setAsFloat(ganhos);
        ASSERT_TRUE(dm3->TbLMC4.post().ok());
    }
    double real(platform::db::Dataset &d, const char *campo) { return d.field(n(campo)).asFloat(); }

    std::unique_ptr<dados::TDM3> dm3;
};

} // namespace fiscal::testes
