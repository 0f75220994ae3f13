// Reference side of the save-format interop test.
//   Interop.exe write DIR     writes the reference serializer's bytes for every graph of the test
//   Interop.exe describe DIR  reads every such file found in DIR and prints its values, one line per record
// The graphs are built the way the game builds them (lists by appending to new lists), and the
// C++ side of the test builds the same ones.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Interop
{
    static readonly string[] InventoryNames = {
        "catToy", "GoldChuhr", "GoldChuhr2", "GreatChuhr", "Tablecloth0", "Tablecloth1", "Tablecloth2",
        "map1", "map2", "map3", "map4", "map5", "map6" };

    static Items[] FirstStartInventory()
    {
        // The kind strings are literals in the game, so equal kinds are one string object.
        var list = new Items[13];
        for (int i = 0; i < 13; i++)
        {
            string kind = i < 4 ? "item" : (i < 7 ? "tablecloth" : "map");
            int owned = (i == 4 || i == 7) ? 1 : 0;
            list[i] = new Items(InventoryNames[i], kind, owned);
        }
        return list;
    }

    static Dictionary<string, object> Graphs()
    {
        var g = new Dictionary<string, object>();

        g["playerInfo.dat"] = new Player();
        g["optionInfo.dat"] = new Option();
        var cats = new List<Cats>();
        for (int i = 0; i < 20; i++) cats.Add(new Cats());
        g["catsInfo.dat"] = cats;
        var cans = new List<CanData>();
        for (int i = 0; i < 5; i++) cans.Add(new CanData());
        cans[0].openFlag = true;
        g["CanInfo.dat"] = cans;
        var items = new List<Items>();
        foreach (var it in FirstStartInventory()) items.Add(it);
        g["ItemInfo.dat"] = items;
        var quests = new List<Quest>();
        for (int i = 0; i < 31; i++) quests.Add(new Quest());
        g["QuestInfo.dat"] = quests;

        // Every member away from its default.
        var p = new Player();
        p.newPlayer = false; p.tutorial = true; p.Gold = 123456; p.Dia = -7;
        p.setTotalGold(987654); p.setTotalDia(321);
        p.Life = 2; p.maxLife = 7; p.curCan = 33; p.totalCan = 4444; p.bestCan = 55; p.failCan = 66;
        p.brokenheart = 77; p.exp = 8888; p.awareness = 2000000; p.achRate = 9; p.resetGameFlag = true;
        p.stage = 12; p.catNum = 3; p.maxCatNum = 25; p.tablecloth = 2; p.curMap = 4; p.curDay = 2;
        p.coupon[0] = true; p.coupon[1] = true; p.coupon[2] = true;
        g["varied-playerInfo.dat"] = p;

        var o = new Option();
        o.bgmVol = 0.1f; o.seVol = 0f; o.uiseVol = 0.75f; o.vib = false; o.uiGuide = false;
        g["varied-optionInfo.dat"] = o;

        var vcats = new List<Cats>();
        for (int i = 0; i < 20; i++)
        {
            var c = new Cats();
            c.exp = i * 100; c.level = 1 + i % 3; c.maxExp = 2000 - i; c.openFlag = i % 2 == 0;
            vcats.Add(c);
        }
        g["varied-catsInfo.dat"] = vcats;

        var vcans = new List<CanData>();
        for (int i = 0; i < 5; i++)
        {
            var c = new CanData();
            c.openFlag = true; c.curLevel = 2 + 2 * i;
            vcans.Add(c);
        }
        g["varied-CanInfo.dat"] = vcans;

        var vitems = new List<Items>();
        var inv = FirstStartInventory();
        for (int i = 0; i < 13; i++) { inv[i].possession = i * 3 + 1; vitems.Add(inv[i]); }
        g["varied-ItemInfo.dat"] = vitems;

        var vquests = new List<Quest>();
        for (int i = 0; i < 31; i++)
        {
            var q = new Quest();
            q.step = i % 4; q.clear = i % 3 == 0;
            if (i == 5) q.name = "용사님의 퀘스트";
            vquests.Add(q);
        }
        g["varied-QuestInfo.dat"] = vquests;
        return g;
    }

    static string Value(object v)
    {
        if (v == null) return "null";
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is int) return ((int)v).ToString(CultureInfo.InvariantCulture);
        if (v is float)
            return "f" + BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString("X8");
        if (v is string)
        {
            var sb = new StringBuilder("s");
            foreach (byte b in Encoding.UTF8.GetBytes((string)v)) sb.Append(b.ToString("x2"));
            return sb.ToString();
        }
        var flags = v as List<bool>;
        if (flags != null)
        {
            var parts = new List<string>();
            foreach (bool b in flags) parts.Add(Value(b));
            return "[" + string.Join(",", parts.ToArray()) + "]";
        }
        return Record(v);
    }

    static string Record(object o)
    {
        var parts = new List<string>();
        foreach (var f in o.GetType().GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            parts.Add(f.Name + "=" + Value(f.GetValue(o)));
        return o.GetType().Name + "{" + string.Join(",", parts.ToArray()) + "}";
    }

    static string Describe(object root)
    {
        var list = root as System.Collections.IList;
        if (list == null) return Record(root) + "\n";
        var sb = new StringBuilder("list " + list.Count + "\n");
        foreach (var e in list) sb.Append(Record(e)).Append("\n");
        return sb.ToString();
    }

    public static int Main(string[] args)
    {
        if (args.Length != 2) { Console.Error.WriteLine("usage: Interop.exe write|describe DIR"); return 2; }
        var formatter = new BinaryFormatter();
        var graphs = Graphs();
        if (args[0] == "write")
        {
            foreach (var kv in graphs)
                using (var s = File.Create(Path.Combine(args[1], kv.Key)))
                    formatter.Serialize(s, kv.Value);
            return 0;
        }
        if (args[0] == "describe")
        {
            var names = new List<string>(graphs.Keys);
            names.Sort(StringComparer.Ordinal);
            foreach (var name in names)
            {
                string path = Path.Combine(args[1], name);
                if (!File.Exists(path)) continue;
                object root;
                using (var s = File.OpenRead(path)) root = formatter.Deserialize(s);
                Console.Out.Write("file " + name + "\n" + Describe(root));
            }
            return 0;
        }
        Console.Error.WriteLine("unknown command " + args[0]);
        return 2;
    }
}
