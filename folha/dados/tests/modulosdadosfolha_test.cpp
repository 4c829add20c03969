// A partida da folha numa pasta nova: a verificação do sistema cria as tabelas, e o
// fechamento e a reabertura abrem todas as tabelas dos dois módulos sem nenhuma
// mensagem; a cópia de segurança as deixa fechadas. Um cadastro de empresas antigo é
// atualizado ao abrir pelo módulo.
#include "folha/dados/tests/ambientedados.h"

#include "folha/dados/modulosdadosfolha.h"
#include "folha/tabelas/reaberturatabelas.h"

#include <algorithm>

using namespace folha::dados;
namespace campos = folha::campos;

namespace {

class ModulosDadosFolhaTest : public testes::AmbienteDados {};

TEST_F(ModulosDadosFolhaTest, PartidaAbreTodasAsTabelasCompartilhadasECopiaDeSegurancaFecha)
{
    folha::tabelas::CriacaoTabelas criacao(ui, ambiente.pastas);
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    ui.esquecer();
    ModulosDadosFolha modulos(*dm1, *dm2, ambiente);
    folha::tabelas::ReaberturaTabelas reabertura(modulos, ui);
    reabertura.RdxrTbSstm(folha::tabelas::RemetenteReabertura::Aplicacao);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
    for (const auto &lista : {modulos.tabelasDoSistema(), modulos.tabelasDaEmpresa()})
        for (const auto &t : lista)
            EXPECT_TRUE(t.tabela->isActive()) << t.rotulo.toStdString();

    reabertura.RdxrTbSstm(folha::tabelas::RemetenteReabertura::CopiaSeguranca);
    const auto fechar = modulos.tabelasParaFechar();
    EXPECT_TRUE(std::none_of(fechar.begin(), fechar.end(), [](auto *d) { return d->isActive(); }));
}

TEST_F(ModulosDadosFolhaTest, CadastroDeEmpresasAntigoEAtualizadoAoAbrir)
{
    platform::db::TableDef def =
        common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("EMPRESAS.DB"));
    std::erase_if(def.fields, [](const platform::db::FieldDef &f) { return f.name == campos::Celular.texto(); });
    for (auto &f : def.fields)
        if (f.name == campos::Correio_Eletronico.texto())
            f.size = 30;
    ASSERT_TRUE(platform::db::TableFile(QDir(ambiente.pastas.dados).filePath(QStringLiteral("EMPRESAS.DB"))).create(def).ok());
    folha::tabelas::AtualizacaoEstrutura atualizacao(sessao, ui, [this] { return dm1->Empresas.isActive(); });
    dm1->LigarAtualizacao(&atualizacao);
    ASSERT_TRUE(dm1->Empresas.open().ok());
    EXPECT_TRUE(dm1->Empresas.findField(campos::Celular) != nullptr);
    EXPECT_EQ(dm1->Empresas.findField(campos::Correio_Eletronico)->size(), 250);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

} // namespace
